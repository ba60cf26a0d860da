# Shell helpers for starting programs on an X server of their own (Xvfb), shared by
# the desktop test and the benchmarks that need a display. Source it.

# Polls a command for up to $1 seconds.
wait_for() {
  local seconds="$1"; shift
  for _ in $(seq $((seconds * 10))); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}

# Prints a display number nobody uses (":90" to ":200"), or nothing.
free_x_display() {
  local n
  for n in $(seq 90 200); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then echo ":$n"; return 0; fi
  done
}
