#!/usr/bin/env bash
# Load test of the status server on 127.0.0.1 with wrk: a 2 KB "/status.json" and a
# 401 answer at 1, 16 and 64 connections (requests per second, p99 latency, errors),
# then a soak run at 64 connections comparing the server's resident memory before
# and after.
# Usage: run_webstatus_bench.sh <bench_webstatus_server> [seconds per run, default 10] [soak seconds, default 60]
set -euo pipefail
server_bin="${1:?path of bench_webstatus_server}"
run_seconds="${2:-10}"
soak_seconds="${3:-60}"
command -v wrk >/dev/null || { echo "wrk is not installed (apt-get install wrk)"; exit 1; }

out="$(mktemp)"
"$server_bin" >"$out" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; rm -f "$out"' EXIT
for _ in $(seq 50); do grep -q '^PORT' "$out" && break; sleep 0.1; done
port="$(awk '/^PORT/ {print $2}' "$out")"
[ -n "$port" ] || { echo "server did not start"; exit 1; }
base="http://127.0.0.1:$port"

rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$server_pid/status"; }

# Prints one line: scenario, connections, requests/s, p99, failed requests.
measure() {
  local name="$1" url="$2" connections="$3" seconds="$4" threads report rps p99 errors
  threads=$(( connections < 4 ? connections : 4 ))
  report="$(wrk -t"$threads" -c"$connections" -d"${seconds}s" --latency "$url")"
  rps="$(awk '/^Requests\/sec/ {print $2}' <<<"$report")"
  p99="$(awk '$1 == "99%" {print $2}' <<<"$report")"
  errors="$(awk '/Socket errors/ {gsub(",", ""); print $4 + $6 + $8 + $10}' <<<"$report")"
  printf '%-14s %4s conn  %10s req/s  p99 %8s  failed %s\n' "$name" "$connections" "$rps" "$p99" "${errors:-0}"
}

echo "status server on $base ($(grep -o 'BODY [0-9]*' "$out" | cut -d' ' -f2) byte body)"
for connections in 1 16 64; do
  measure "status.json" "$base/status.json?key=bench" "$connections" "$run_seconds"
done
for connections in 1 16 64; do
  measure "401" "$base/status.json" "$connections" "$run_seconds"
done

before="$(rss_kb)"
measure "soak" "$base/status.json?key=bench" 64 "$soak_seconds"
after="$(rss_kb)"
echo "resident memory: ${before} kB before, ${after} kB after ${soak_seconds} s at 64 connections"
echo "target: p99 below 10 ms at 64 connections, no failed request, no memory growth"
