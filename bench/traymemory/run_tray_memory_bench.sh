#!/usr/bin/env bash
# Memory of the program over many monitoring cycles in its real window on a desktop
# with a system tray: an X server of its own (Xvfb), a window manager (openbox) and an
# XEmbed tray (trayer). The program runs on the six simulated drives with default
# settings (the status server switched on, the start-up update check off), its window
# shown; every cycle is forced through the agent's refresh route, the way a remote
# poller would, and ends when its samples are in the history. The resident memory is
# printed every 200 cycles; the growth from cycle 200 to the last one is the figure.
# The same run without a tray (trayer not started) is the reference.
# Installs Xvfb, openbox, trayer, curl and sqlite3 from Debian when they are missing.
# Usage: run_tray_memory_bench.sh <kestrova> <simulated drives folder> [cycles, default 2000]
# REFERENCE=0 skips the run without a tray.
set -euo pipefail
program="${1:?path of the kestrova program}"
sim_dir="${2:?folder of the simulated drives}"
cycles="${3:-2000}"
first_mark=200
[ "$cycles" -gt "$first_mark" ] || { echo "the number of cycles must be above $first_mark" >&2; exit 2; }
source "$(dirname "$0")/../benchstats.sh" # install_missing
install_missing Xvfb xvfb
install_missing openbox openbox
install_missing trayer trayer
install_missing xdotool xdotool
install_missing curl curl
install_missing sqlite3 sqlite3

work="$(mktemp -d)"
pids=()
# The program first, the X server last: a program whose display goes away first may
# not end at all.
stop_all() {
  local i pid
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
    pid="${pids[i]}"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  pids=()
}
trap 'stop_all; rm -rf "$work"' EXIT

source "$(dirname "$0")/../../scripts/xdisplay.sh" # wait_for, free_x_display
free_port() { python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }
rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# One run: prints "<rss at the first mark> <rss at the end>" in KiB on the last line.
run() { # <label> <with tray: 1|0>
  local label="$1" with_tray="$2" home display port db
  home="$work/$label"
  mkdir -p "$home/config/Tolvane" "$home/data" "$home/run"
  chmod 700 "$home/run"
  display="$(free_x_display)"
  [ -n "$display" ] || { echo "no free X display number" >&2; return 1; }
  Xvfb "$display" -screen 0 1600x1000x24 -nolisten tcp >"$home/xvfb.log" 2>&1 &
  pids+=($!)
  export DISPLAY="$display"
  wait_for 10 xdotool getdisplaygeometry || { echo "Xvfb did not start" >&2; return 1; }
  HOME="$home" openbox >"$home/openbox.log" 2>&1 &
  pids+=($!)
  if [ "$with_tray" = 1 ]; then
    trayer --edge top --align right --widthtype pixel --width 240 --height 32 >"$home/trayer.log" 2>&1 &
    pids+=($!)
    wait_for 10 xdotool search --class trayer || { echo "trayer did not start" >&2; return 1; }
  fi
  port="$(free_port)"
  cat >"$home/config/Tolvane/Tolvane.conf" <<CONF
[update]
checkOnStartup=false

[webstatus]
enabled=true
port=$port
CONF
  HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" XDG_RUNTIME_DIR="$home/run" \
    TMPDIR="$home" USERNAME="kestrova-tray-memory-$label" KESTROVA_PLATFORM=sim KESTROVA_SIM_DIR="$sim_dir" \
    QT_QPA_PLATFORM=xcb DBUS_SESSION_BUS_ADDRESS= WAYLAND_DISPLAY= \
    "$program" >"$home/kestrova.log" 2>&1 &
  local pid=$!
  pids+=($pid)
  wait_for 60 curl -sf "http://127.0.0.1:$port/agent/v1/ping" || { cat "$home/kestrova.log" >&2; echo "the status server did not answer" >&2; return 1; }
  db="$(find "$home/data" -name kestrova.db | head -n1)"
  samples() { sqlite3 -cmd ".timeout 5000" "$db" "SELECT COUNT(*) FROM sample_logs" 2>/dev/null || echo 0; }
  # The first cycle is the start's own scan; its samples tell how many each cycle writes.
  has_samples() { [ "$(samples)" -gt 0 ]; }
  wait_for 60 has_samples || { echo "the first cycle wrote no samples" >&2; return 1; }
  sleep 1
  local per_cycle; per_cycle="$(samples)"
  local cycle=1 at_mark="" started
  started=$(date +%s)
  while [ "$cycle" -lt "$cycles" ]; do
    kill -0 "$pid" 2>/dev/null || { cat "$home/kestrova.log" >&2; echo "the program ended" >&2; return 1; }
    # A refusal ("refreshAlreadyRunning") is asked again: the cycle counts when its samples are in.
    curl -s "http://127.0.0.1:$port/agent/v1/refresh" >/dev/null || true
    local target=$(( per_cycle * (cycle + 1) )) tries=0
    while [ "$(samples)" -lt "$target" ]; do
      sleep 0.02
      tries=$((tries + 1))
      [ "$tries" -lt 500 ] || break # asked again above
    done
    [ "$(samples)" -ge "$target" ] || continue
    cycle=$((cycle + 1))
    if [ $((cycle % 200)) = 0 ]; then
      echo "[$label] cycle $cycle: $(mib "$(rss_kb "$pid")") MiB resident ($(( $(date +%s) - started )) s)" >&2
    fi
    [ "$cycle" = "$first_mark" ] && at_mark="$(rss_kb "$pid")"
  done
  local at_end; at_end="$(rss_kb "$pid")"
  stop_all
  echo "$at_mark $at_end"
}

report() { # <label> <rss at mark> <rss at end>
  printf '%-34s after cycle %d: %7s MiB   after cycle %d: %7s MiB   growth: %6d KiB (%s KiB a cycle)\n' \
    "$1" "$first_mark" "$(mib "$2")" "$cycles" "$(mib "$3")" "$(( $3 - $2 ))" \
    "$(awk -v a="$2" -v b="$3" -v n=$((cycles - first_mark)) 'BEGIN { printf "%.2f", (b - a) / n }')"
}

echo "Kestrova: $cycles forced cycles in the real window (six simulated drives, Xvfb + openbox)"
read -r tray_mark tray_end < <(run tray 1 | tail -n1)
report "with a system tray (trayer)" "$tray_mark" "$tray_end"
if [ "${REFERENCE:-1}" != 0 ]; then
  read -r plain_mark plain_end < <(run plain 0 | tail -n1)
  report "reference: without a system tray" "$plain_mark" "$plain_end"
fi
growth=$(( tray_end - tray_mark ))
if [ "$growth" -lt 2048 ]; then
  echo "growth with a tray from cycle $first_mark to $cycles: $growth KiB (under 2 MiB)"
else
  echo "growth with a tray from cycle $first_mark to $cycles: $growth KiB (2 MiB or more)"
  exit 1
fi
