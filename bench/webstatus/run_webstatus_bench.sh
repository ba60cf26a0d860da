#!/usr/bin/env bash
# Load test of the status server as a user's poller meets it, with wrk on 127.0.0.1.
# 1. The program itself: started on the simulated drives with a filled history (a
#    month of 5-minute samples and an alert an hour, bench_webstatus_setup) in a home
#    folder of its own, no display (offscreen), the status server on with a password
#    and no timer cycles during the run. Once its first scan is in, its documents are
#    fetched, and nginx (installed from Debian when missing, run on 127.0.0.1 only with
#    a configuration in a temporary folder, one process, connections closed after each
#    answer like ours) serves byte-identical copies of them. For "/status.json",
#    "/status.xml" and "/agent/v1/info" (HTTP Basic credentials sent to both), and for
#    the synthetic server (bench_webstatus_server: a fixed 2 KB body, not the program)
#    against nginx serving its body: requests per second, CPU time per request and the
#    99th percentile latency at 64 connections, in alternating rounds, medians, and
#    the ratios. The documents are fetched again afterwards and must not have changed.
# 2. The program alone: "/status.json" and a 401 answer at 1, 16 and 64 connections
#    (requests per second, p99 latency, errors), then a soak run at 64 connections
#    comparing its resident memory before and after.
# The servers run on one processor (SERVER_CPU, default the last one), the way the
# program shares a busy desktop: in part 1 with LOAD=core (the default) a busy loop
# runs on that processor too, so each server competes for it whatever else the
# machine is doing and the ratio compares the work each does per request; LOAD=none
# leaves the processor to the server. wrk runs on the other processors. The load
# average before and after and the ratio of each round are printed, since other
# programs still compete there.
# Usage: run_webstatus_bench.sh <kestrova> <bench_webstatus_setup> <bench_webstatus_server> <simulated drives folder>
#   [seconds per run, default 10] [soak seconds, default 60]
# ROUNDS (default 5) sets the rounds against nginx; ALONE=0 skips part 2; HISTORY_DAYS
# (default 30) the history's length.
set -euo pipefail
program="${1:?path of kestrova}"
setup_bin="${2:?path of bench_webstatus_setup}"
synthetic_bin="${3:?path of bench_webstatus_server}"
sim_dir="${4:?folder of the simulated drives}"
run_seconds="${5:-10}"
soak_seconds="${6:-60}"
rounds="${ROUNDS:-5}"
source "$(dirname "$0")/../benchstats.sh" # install_missing, median, ratio
install_missing wrk wrk
install_missing nginx nginx
install_missing curl curl
nginx_bin="$(command -v nginx || echo /usr/sbin/nginx)"
last_cpu=$(( $(nproc) - 1 ))
server_cpu="${SERVER_CPU:-$last_cpu}"
load="${LOAD:-core}"
pin=(taskset -c "$server_cpu")
# wrk on every processor but the servers' one (all of them on a one-processor machine).
client_cpus="$(seq 0 "$last_cpu" | grep -vx "$server_cpu" | paste -sd, - || true)"
client=(taskset -c "${client_cpus:-0}" wrk)
password=bench
auth="Authorization: Basic $(printf '%s' "poller:$password" | base64)"

work="$(mktemp -d)"
chmod 700 "$work"
program_pid=""
synthetic_pid=""
nginx_pid=""
load_pid=""
stop_pid() { [ -n "$1" ] && kill "$1" 2>/dev/null || true; }
cleanup() {
  stop_pid "$load_pid"; stop_pid "$program_pid"; stop_pid "$synthetic_pid"; stop_pid "$nginx_pid"
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

free_port() { python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'; }

# The program's own home, as a user's: settings, history and its private key file in it.
home="$work/home"
mkdir -p "$home"
program_env=(env HOME="$home" TMPDIR="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
  XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home" USERNAME="kestrova-bench-$$" QT_QPA_PLATFORM=offscreen
  KESTROVA_PLATFORM=sim KESTROVA_SIM_DIR="$sim_dir")
port="$(free_port)"
"${program_env[@]}" "$setup_bin" --port "$port" --password "$password" --days "${HISTORY_DAYS:-30}"
"${program_env[@]}" "${pin[@]}" "$program" >"$work/program.out" 2>&1 &
program_pid=$!
base="http://127.0.0.1:$port"
# The documents are complete once the first scan is in them.
for _ in $(seq 600); do
  curl -s -H "$auth" "$base/status.json" 2>/dev/null | grep -q '"lastScanAt"' && break
  kill -0 "$program_pid" 2>/dev/null || { echo "the program ended:"; cat "$work/program.out"; exit 1; }
  sleep 0.1
done
curl -s -H "$auth" "$base/status.json" | grep -q '"lastScanAt"' || { echo "the program did not serve its first scan"; exit 1; }

"${pin[@]}" "$synthetic_bin" >"$work/synthetic.out" &
synthetic_pid=$!
for _ in $(seq 50); do grep -q '^PORT' "$work/synthetic.out" && break; sleep 0.1; done
synthetic_port="$(awk '/^PORT/ {print $2}' "$work/synthetic.out")"
[ -n "$synthetic_port" ] || { echo "the synthetic server did not start"; exit 1; }
synthetic_base="http://127.0.0.1:$synthetic_port"

# Routes measured: name, path, content type, server base.
routes=(
  "/status.json|/status.json|application/json; charset=utf-8|$base"
  "/status.xml|/status.xml|application/xml; charset=utf-8|$base"
  "/agent/v1/info|/agent/v1/info|application/json; charset=utf-8|$base"
  "synthetic server|/synthetic/status.json|application/json; charset=utf-8|$synthetic_base"
)
source_path() { [ "$1" = /synthetic/status.json ] && echo "/status.json?key=bench" || echo "$1"; }

# nginx serves the very bytes the servers answered.
docs="$work/docs"
locations=""
for route in "${routes[@]}"; do
  IFS='|' read -r _ path type server <<<"$route"
  mkdir -p "$docs$(dirname "$path")"
  curl -s -H "$auth" "$server$(source_path "$path")" -o "$docs$path"
  locations+="    location = $path { default_type \"$type\"; alias $docs$path; }"$'\n'
done
nginx_port="$(free_port)"
mkdir -p "$work/nginx"
cat >"$work/nginx/nginx.conf" <<CONF
daemon off;
master_process off;
worker_processes 1;
pid $work/nginx/nginx.pid;
error_log $work/nginx/error.log;
events { worker_connections 1024; }
http {
  access_log off;
  keepalive_timeout 0;
  types { }
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
$locations  }
}
CONF
"${pin[@]}" "$nginx_bin" -p "$work/nginx" -e "$work/nginx/error.log" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
nginx_base="http://127.0.0.1:$nginx_port"
for _ in $(seq 50); do curl -s -o /dev/null "$nginx_base/status.json" && break; sleep 0.1; done
for route in "${routes[@]}"; do
  IFS='|' read -r _ path _ _ <<<"$route"
  curl -s "$nginx_base$path" | cmp -s - "$docs$path" || { echo "nginx does not serve the bytes of $path"; exit 1; }
done

case "$load" in
  core) "${pin[@]}" bash -c 'while :; do :; done' &
        load_pid=$! ;;
  none) ;;
  *) echo "LOAD must be core or none"; exit 1 ;;
esac

# CPU ticks (user + system, all threads) of a process.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
ticks_per_s="$(getconf CLK_TCK)"
# wrk's latency with its unit, in milliseconds.
to_ms() { awk -v v="$1" 'BEGIN { n = v + 0; if (v ~ /us$/) n /= 1000; else if (v ~ /ms$/) n += 0; else if (v ~ /s$/) n *= 1000; printf "%.2f", n }'; }

# One run at 64 connections against a server process; appends "req/s cpu_us_per_request p99_ms" to $2.
compare_run() {
  local pid="$1" out="$2" url="$3" report cpu0 cpu1 requests rps p99
  cpu0="$(cpu_ticks "$pid")"
  report="$("${client[@]}" -t4 -c64 -d"${run_seconds}s" --latency -H 'Connection: close' -H "$auth" "$url")"
  cpu1="$(cpu_ticks "$pid")"
  requests="$(awk '/requests in/ {print $1}' <<<"$report")"
  rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$report")"
  p99="$(to_ms "$(awk '$1 == "99%" {print $2}' <<<"$report")")"
  awk -v r="$rps" -v n="$requests" -v c=$((cpu1 - cpu0)) -v t="$ticks_per_s" -v p="$p99" \
    'BEGIN { printf "%s %.2f %s\n", r, (n > 0 ? c / t * 1e6 / n : 0), p }' >>"$out"
}

echo "program on $base, synthetic server on $synthetic_base, nginx on 127.0.0.1:$nginx_port serving copies of their answers"
echo "servers on processor $server_cpu$([ "$load" = core ] && echo ", shared with a busy loop"); wrk on ${client_cpus:-0}; load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "against nginx: $rounds alternating rounds of ${run_seconds} s per route at 64 connections, Connection: close"
printf '  %-18s %7s | %10s %10s %6s | %8s %8s %6s | %8s %8s %6s\n' "route" "bytes" "ours req/s" "nginx" "ratio" \
  "ours CPU" "nginx" "ratio" "ours p99" "nginx" "ratio"
printf '  %-18s %7s | %10s %10s %6s | %8s %8s %6s | %8s %8s %6s\n' "" "" "" "" "(>=0.9)" "us/req" "" "(<=1.3)" "ms" "" ""
for route in "${routes[@]}"; do
  IFS='|' read -r name path _ server <<<"$route"
  pid="$program_pid"; [ "$server" = "$synthetic_base" ] && pid="$synthetic_pid"
  ours_url="$server$(source_path "$path")"
  : >"$work/ours.txt"; : >"$work/nginx.txt"
  for ((r=0; r<rounds; r++)); do
    if ((r % 2)); then
      compare_run "$nginx_pid" "$work/nginx.txt" "$nginx_base$path"
      compare_run "$pid" "$work/ours.txt" "$ours_url"
    else
      compare_run "$pid" "$work/ours.txt" "$ours_url"
      compare_run "$nginx_pid" "$work/nginx.txt" "$nginx_base$path"
    fi
  done
  for column in 1 2 3; do
    o[$column]="$(awk -v c="$column" '{print $c}' "$work/ours.txt" | median)"
    n[$column]="$(awk -v c="$column" '{print $c}' "$work/nginx.txt" | median)"
  done
  printf '  %-18s %7s | %10.0f %10.0f %6s | %8.1f %8.1f %6s | %8.2f %8.2f %6s\n' "$name" "$(stat -c %s "$docs$path")" \
    "${o[1]}" "${n[1]}" "$(ratio "${o[1]}" "${n[1]}")" "${o[2]}" "${n[2]}" "$(ratio "${o[2]}" "${n[2]}")" \
    "${o[3]}" "${n[3]}" "$(ratio "${o[3]}" "${n[3]}")"
  # The spread tells how far one run on this machine can be trusted.
  printf '  %-18s %s\n' "" "req/s ratio of each round: $(paste -d' ' "$work/ours.txt" "$work/nginx.txt" \
    | awk '{ printf "%s%.2f", (NR > 1 ? " " : ""), ($4 > 0 ? $1 / $4 : 0) }')"
done
echo "  load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
for route in "${routes[@]}"; do
  IFS='|' read -r name path _ server <<<"$route"
  curl -s -H "$auth" "$server$(source_path "$path")" | cmp -s - "$docs$path" \
    || echo "  note: $name changed during the run; nginx served an older copy"
done
kill "$nginx_pid"; wait "$nginx_pid" 2>/dev/null || true; nginx_pid=""
kill "$synthetic_pid"; wait "$synthetic_pid" 2>/dev/null || true; synthetic_pid=""
[ "${ALONE:-1}" = 0 ] && exit 0
# Latency and memory are the program's own: the busy loop would only add its time slices.
if [ -n "$load_pid" ]; then kill "$load_pid"; wait "$load_pid" 2>/dev/null || true; load_pid=""; fi

# Prints one line: scenario, connections, requests/s, p99, failed requests.
measure() {
  local name="$1" connections="$2" seconds="$3" threads report rps p99 errors
  shift 3
  threads=$(( connections < 4 ? connections : 4 ))
  report="$("${client[@]}" -t"$threads" -c"$connections" -d"${seconds}s" --latency "$@")"
  rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$report")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$report")"
  errors="$(awk '/Socket errors/ {gsub(",", ""); print $4 + $6 + $8 + $10}' <<<"$report")"
  printf '%-14s %4s conn  %10s req/s  p99 %8s  failed %s\n' "$name" "$connections" "$rps" "$p99" "${errors:-0}"
}

echo "the program alone:"
for connections in 1 16 64; do
  measure "status.json" "$connections" "$run_seconds" -H "$auth" "$base/status.json"
done
for connections in 1 16 64; do
  measure "401" "$connections" "$run_seconds" "$base/status.json"
done

before="$(rss_kb "$program_pid")"
measure "soak" 64 "$soak_seconds" -H "$auth" "$base/status.json"
after="$(rss_kb "$program_pid")"
echo "resident memory: ${before} kB before, ${after} kB after ${soak_seconds} s at 64 connections"
echo "target: p99 below 10 ms at 64 connections, no failed request, no memory growth"
