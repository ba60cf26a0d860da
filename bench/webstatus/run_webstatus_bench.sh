#!/usr/bin/env bash
# Load test of the status server on 127.0.0.1 with wrk.
# 1. Against nginx (installed from Debian when missing, run on 127.0.0.1 only with a
#    configuration in a temporary folder, one process, connections closed after
#    each answer like ours) serving the same 2 KB document: requests per second and
#    CPU time per request at 64 connections, in alternating rounds, medians; and
#    the minor page faults of each server per 1000 requests.
# 2. Ours alone: "/status.json" and a 401 answer at 1, 16 and 64 connections
#    (requests per second, p99 latency, errors), then a soak run at 64 connections
#    comparing the server's resident memory before and after.
# Both servers run on one processor (SERVER_CPU, default the last one), the way the
# program shares a busy desktop: in part 1 with LOAD=core (the default) a busy loop
# runs on that processor too, so each server competes for it whatever else the
# machine is doing and the ratio compares the work each does per request; LOAD=none
# leaves the processor to the server. wrk runs on the other processors. The load
# average before and after and the ratio of each round are printed, since other
# programs still compete there.
# Usage: run_webstatus_bench.sh <bench_webstatus_server> [seconds per run, default 10] [soak seconds, default 60]
# ROUNDS (default 5) sets the rounds against nginx; ALONE=0 skips part 2.
set -euo pipefail
server_bin="${1:?path of bench_webstatus_server}"
run_seconds="${2:-10}"
soak_seconds="${3:-60}"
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

work="$(mktemp -d)"
server_pid=""
nginx_pid=""
load_pid=""
cleanup() {
  [ -n "$load_pid" ] && kill "$load_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

"${pin[@]}" "$server_bin" >"$work/server.out" &
server_pid=$!
for _ in $(seq 50); do grep -q '^PORT' "$work/server.out" && break; sleep 0.1; done
port="$(awk '/^PORT/ {print $2}' "$work/server.out")"
[ -n "$port" ] || { echo "server did not start"; exit 1; }
base="http://127.0.0.1:$port"

# nginx serves the very bytes our server answers.
curl -s "$base/status.json?key=bench" -o "$work/status.json"
nginx_port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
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
  client_body_temp_path $work/nginx/body;
  proxy_temp_path $work/nginx/proxy;
  fastcgi_temp_path $work/nginx/fastcgi;
  uwsgi_temp_path $work/nginx/uwsgi;
  scgi_temp_path $work/nginx/scgi;
  server {
    listen 127.0.0.1:$nginx_port;
    location = /status.json { default_type application/json; alias $work/status.json; }
  }
}
CONF
"${pin[@]}" "$nginx_bin" -p "$work/nginx" -e "$work/nginx/error.log" -c "$work/nginx/nginx.conf" &
nginx_pid=$!
for _ in $(seq 50); do curl -s -o /dev/null "http://127.0.0.1:$nginx_port/status.json" && break; sleep 0.1; done

case "$load" in
  core) "${pin[@]}" bash -c 'while :; do :; done' &
        load_pid=$! ;;
  none) ;;
  *) echo "LOAD must be core or none"; exit 1 ;;
esac

# CPU ticks (user + system) and minor page faults of a process.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
minor_faults() { awk '{print $10}' "/proc/$1/stat"; }
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$1/status"; }
ticks_per_s="$(getconf CLK_TCK)"

# One run at 64 connections against a server process; appends "req/s cpu_us_per_request faults_per_1000" to $2.
compare_run() {
  local pid="$1" out="$2" url="$3" report cpu0 cpu1 f0 f1 requests rps
  cpu0="$(cpu_ticks "$pid")"; f0="$(minor_faults "$pid")"
  report="$("${client[@]}" -t4 -c64 -d"${run_seconds}s" -H 'Connection: close' "$url")"
  cpu1="$(cpu_ticks "$pid")"; f1="$(minor_faults "$pid")"
  requests="$(awk '/requests in/ {print $1}' <<<"$report")"
  rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$report")"
  awk -v r="$rps" -v n="$requests" -v c=$((cpu1 - cpu0)) -v t="$ticks_per_s" -v f=$((f1 - f0)) \
    'BEGIN { printf "%s %.2f %.1f\n", r, (n > 0 ? c / t * 1e6 / n : 0), (n > 0 ? f * 1000 / n : 0) }' >>"$out"
}

echo "status server on $base, nginx on 127.0.0.1:$nginx_port ($(stat -c %s "$work/status.json") byte body)"
echo "both on processor $server_cpu$([ "$load" = core ] && echo ", shared with a busy loop"); wrk on ${client_cpus:-0}; load average $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
echo "against nginx: $rounds alternating rounds of ${run_seconds} s at 64 connections, Connection: close"
: >"$work/ours.txt"; : >"$work/nginx.txt"
for ((r=0; r<rounds; r++)); do
  if ((r % 2)); then
    compare_run "$nginx_pid" "$work/nginx.txt" "http://127.0.0.1:$nginx_port/status.json"
    compare_run "$server_pid" "$work/ours.txt" "$base/status.json?key=bench"
  else
    compare_run "$server_pid" "$work/ours.txt" "$base/status.json?key=bench"
    compare_run "$nginx_pid" "$work/nginx.txt" "http://127.0.0.1:$nginx_port/status.json"
  fi
done
o_rps="$(awk '{print $1}' "$work/ours.txt" | median)"; n_rps="$(awk '{print $1}' "$work/nginx.txt" | median)"
o_cpu="$(awk '{print $2}' "$work/ours.txt" | median)"; n_cpu="$(awk '{print $2}' "$work/nginx.txt" | median)"
o_flt="$(awk '{print $3}' "$work/ours.txt" | median)"; n_flt="$(awk '{print $3}' "$work/nginx.txt" | median)"
printf '  %-32s ours %10.0f | nginx %10.0f | ratio %s (target >= 0.90)\n' "requests/s, 64 connections" "$o_rps" "$n_rps" "$(ratio "$o_rps" "$n_rps")"
printf '  %-32s ours %10.1f | nginx %10.1f | ratio %s (target <= 1.30)\n' "CPU per request (us)" "$o_cpu" "$n_cpu" "$(ratio "$o_cpu" "$n_cpu")"
printf '  %-32s ours %10.1f | nginx %10.1f\n' "minor page faults per 1000 req" "$o_flt" "$n_flt"
# The spread tells how far one run on this machine can be trusted.
printf '  %-32s %s\n' "req/s ratio of each round" \
  "$(paste -d' ' "$work/ours.txt" "$work/nginx.txt" | awk '{ printf "%s%.2f", (NR > 1 ? " " : ""), ($4 > 0 ? $1 / $4 : 0) }')"
echo "  load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
kill "$nginx_pid"; wait "$nginx_pid" 2>/dev/null || true; nginx_pid=""
[ "${ALONE:-1}" = 0 ] && exit 0
# Latency and memory are the server's own: the busy loop would only add its time slices.
if [ -n "$load_pid" ]; then kill "$load_pid"; wait "$load_pid" 2>/dev/null || true; load_pid=""; fi

# Prints one line: scenario, connections, requests/s, p99, failed requests.
measure() {
  local name="$1" url="$2" connections="$3" seconds="$4" threads report rps p99 errors
  threads=$(( connections < 4 ? connections : 4 ))
  report="$("${client[@]}" -t"$threads" -c"$connections" -d"${seconds}s" --latency "$url")"
  rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$report")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$report")"
  errors="$(awk '/Socket errors/ {gsub(",", ""); print $4 + $6 + $8 + $10}' <<<"$report")"
  printf '%-14s %4s conn  %10s req/s  p99 %8s  failed %s\n' "$name" "$connections" "$rps" "$p99" "${errors:-0}"
}

echo "ours alone:"
for connections in 1 16 64; do
  measure "status.json" "$base/status.json?key=bench" "$connections" "$run_seconds"
done
for connections in 1 16 64; do
  measure "401" "$base/status.json" "$connections" "$run_seconds"
done

before="$(rss_kb "$server_pid")"
measure "soak" "$base/status.json?key=bench" 64 "$soak_seconds"
after="$(rss_kb "$server_pid")"
echo "resident memory: ${before} kB before, ${after} kB after ${soak_seconds} s at 64 connections"
echo "target: p99 below 10 ms at 64 connections, no failed request, no memory growth"
