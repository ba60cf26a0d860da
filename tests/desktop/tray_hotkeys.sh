#!/usr/bin/env bash
# The program on a real X server (Xvfb) with an XEmbed system tray (trayer): its
# tray icon appears, the icon's menu opens, and the global hot key Ctrl+Alt+H sent
# with xdotool shows the window that started hidden in the tray.
# Exit 77 (skipped) when Xvfb, trayer or xdotool is missing.
set -uo pipefail
program="$1"
sim_dir="$2"

for tool in Xvfb trayer xdotool; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "FAIL: $*"; exit 1; }

# Polls a command for up to $1 seconds.
wait_for() {
  local seconds="$1"; shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# A display number nobody uses.
display=""
for n in $(seq 90 160); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || fail "no free X display number"
Xvfb "$display" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY="$display"
wait_for 10 xdotool getdisplaygeometry || fail "Xvfb did not start"

trayer --edge top --align right --widthtype pixel --width 160 --height 32 >"$work/trayer.log" 2>&1 &
pids+=($!)
wait_for 10 xdotool search --class trayer || fail "trayer did not start"

# The program's own settings, state and single-instance name, away from the user's.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
export USERNAME="kestrova-desktop-test-$$" KESTROVA_PLATFORM=sim KESTROVA_SIM_DIR="$sim_dir"
unset QT_QPA_PLATFORM DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY
mkdir -p "$HOME" "$XDG_CONFIG_HOME/Tolvane" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
cat >"$XDG_CONFIG_HOME/Tolvane/Tolvane.conf" <<CONF
[hotkey]
showWindowEnabled=true

[update]
checkOnStartup=false
CONF

"$program" --minimized >"$work/kestrova.log" 2>&1 &
pids+=($!)
kestrova_pid=$!

# The tray icon: the program's one visible window while the main window is hidden.
icon=""
for _ in $(seq 150); do
  icon="$(xdotool search --onlyvisible --pid "$kestrova_pid" 2>/dev/null | head -n1)"
  [ -n "$icon" ] && break
  kill -0 "$kestrova_pid" 2>/dev/null || { cat "$work/kestrova.log"; fail "the program ended"; }
  sleep 0.1
done
[ -n "$icon" ] || { cat "$work/kestrova.log"; fail "no tray icon appeared"; }
echo "tray icon: window $icon"
xdotool search --onlyvisible --name "Kestrova - Disk Health Monitor" >/dev/null 2>&1 && fail "the window is shown although it started minimized"

# Its menu opens on a right click.
xdotool mousemove --window "$icon" 8 8 click 3
menu_open() { [ "$(xdotool search --onlyvisible --pid "$kestrova_pid" 2>/dev/null | wc -l)" -ge 2 ]; }
wait_for 10 menu_open || fail "the tray menu did not open"
echo "tray menu opened"
xdotool key Escape
wait_for 10 bash -c "[ \"\$(xdotool search --onlyvisible --pid $kestrova_pid 2>/dev/null | wc -l)\" -lt 2 ]" || fail "the tray menu did not close"

# The global hot key reaches the window: Ctrl+Alt+H shows it.
xdotool key --clearmodifiers ctrl+alt+h
wait_for 10 xdotool search --onlyvisible --name "Kestrova - Disk Health Monitor" || fail "Ctrl+Alt+H did not show the window"
echo "hot key showed the window"
echo "1 passed, 0 failed"
