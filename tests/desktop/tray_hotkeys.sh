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

source "$(dirname "$0")/../../scripts/xdisplay.sh" # wait_for, free_x_display

display="$(free_x_display)"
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
# The simulated drives raise alerts at the first scan: their boxes and balloons would
# be windows of the program too, so they are switched off here.
cat >"$XDG_CONFIG_HOME/Tolvane/Tolvane.conf" <<'CONF'
[alerts]
matrix\temperature\monitor=true
matrix\temperature\popup=false
matrix\temperature\tray=false
matrix\predictFailure\monitor=true
matrix\predictFailure\popup=false
matrix\predictFailure\tray=false
matrix\healthScore\monitor=true
matrix\healthScore\popup=false
matrix\healthScore\tray=false
matrix\healthDrop\monitor=true
matrix\healthDrop\popup=false
matrix\healthDrop\tray=false
matrix\badSectors\monitor=true
matrix\badSectors\popup=false
matrix\badSectors\tray=false
matrix\driveConnected\monitor=true
matrix\driveConnected\popup=false
matrix\driveConnected\tray=false
matrix\driveDisconnected\monitor=true
matrix\driveDisconnected\popup=false
matrix\driveDisconnected\tray=false
matrix\windowsDiskEvent\monitor=true
matrix\windowsDiskEvent\popup=false
matrix\windowsDiskEvent\tray=false

[hotkey]
showWindowEnabled=true

[tray]
balloonAfterFirstScan=false

[update]
checkOnStartup=false
CONF

"$program" --minimized >"$work/kestrova.log" 2>&1 &
pids+=($!)
kestrova_pid=$!

# The tray icons: the main one, then (after the first scan) one temperature icon per
# disk; the main window stays hidden. Wait until their number settles.
visible_windows() { xdotool search --onlyvisible --pid "$kestrova_pid" 2>/dev/null; }
count=0; stable=0
for _ in $(seq 150); do
  kill -0 "$kestrova_pid" 2>/dev/null || { cat "$work/kestrova.log"; fail "the program ended"; }
  now="$(visible_windows | wc -l)"
  if [ "$now" -gt 0 ] && [ "$now" = "$count" ]; then stable=$((stable + 1)); else stable=0; fi
  count="$now"
  [ "$stable" -ge 15 ] && break
  sleep 0.1
done
[ "$count" -gt 0 ] || { cat "$work/kestrova.log"; fail "no tray icon appeared"; }
# The main icon was created first: the lowest window id.
icon="$(visible_windows | sort -n | head -n1)"
echo "tray icon: window $icon ($count icons)"
# The main window's title: the program's name, or the selected disk's "Disk ... - Kestrova".
window_title='^Kestrova - Disk Health Monitor$| - Kestrova$'
xdotool search --onlyvisible --name "$window_title" >/dev/null 2>&1 && fail "the window is shown although it started minimized"

# Its menu opens on a right click. Icons docked in the tray are at most the panel's
# height; the menu is a taller window of the program. (Counting windows is not enough:
# a balloon may close while the menu opens.)
menu_open() {
  local w h
  for w in $(visible_windows); do
    h="$(xdotool getwindowgeometry "$w" 2>/dev/null | sed -n 's/.*Geometry: [0-9]*x\([0-9]*\).*/\1/p')"
    [ -n "$h" ] && [ "$h" -gt 60 ] && return 0
  done
  return 1
}
# A start-up balloon ("Running in the system tray", 5 s) is a tall window too: let it close.
menu_closed() { ! menu_open; }
wait_for 20 menu_closed || fail "a tall window of the program stays visible before the click"
# Try each icon (lowest id first) until a menu opens: the temperature icons are tray icons too.
opened=no
for candidate in $(visible_windows | sort -n); do
  xdotool mousemove --window "$candidate" 8 8 click 3 2>/dev/null || continue
  if wait_for 3 menu_open; then icon="$candidate"; opened=yes; break; fi
  xdotool key Escape
done
[ "$opened" = yes ] || fail "the tray menu did not open"
echo "tray menu opened"
xdotool key Escape
wait_for 10 menu_closed || fail "the tray menu did not close"

# The global hot key reaches the window: Ctrl+Alt+H shows it.
xdotool key --clearmodifiers ctrl+alt+h
wait_for 10 xdotool search --onlyvisible --name "$window_title" || fail "Ctrl+Alt+H did not show the window"
echo "hot key showed the window"
echo "1 passed, 0 failed"
