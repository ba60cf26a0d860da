#!/usr/bin/env bash
# System calls of one disk scan of this machine (ours: bench_scan, start-up
# subtracted) against the standard tools reading the same facts (reference:
# lsblk for the identities, smartctl -a for each disk's health), both counted
# with strace -f -c. Also prints how often each lists /sys/block.
# Usage: run_scan_bench.sh <bench_scan> [scans to average, default 10]
set -euo pipefail
bench="${1:?path of bench_scan}"
scans="${2:-10}"
command -v strace >/dev/null || { echo "strace is not installed (apt-get install strace)"; exit 1; }
command -v smartctl >/dev/null || { echo "smartctl is not installed (apt-get install smartmontools)"; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Total calls of a strace -c summary (its last line: "100.00 ... total").
total_calls() { awk '$NF == "total" {print ($4 ~ /^[0-9]+$/) ? $4 : $3}' "$1"; }
# openat of the /sys/block folder itself, one per listing.
listings() { grep -c '"/sys/block", O_RDONLY' "$1" || true; }

count() { # <name> <command...>: writes <name>.sum (summary) and <name>.trace (openat calls)
  local name="$1"; shift
  strace -f -c -o "$work/$name.sum" "$@" > "$work/$name.out"
  strace -f -e trace=openat -o "$work/$name.trace" "$@" > /dev/null
}

count idle "$bench" --scans 0
count scans "$bench" --scans "$scans"
disks="$(awk '/^DISKS/ {print $2}' "$work/scans.out")"
names=()
for d in /sys/block/*; do
  n="${d##*/}"
  case "$n" in loop*|ram*|zram*|dm-*|md*|sr*|fd*|nbd*) continue ;; esac
  [ -e "$d/device" ] && names+=("/dev/$n")
done
reference_script="lsblk -J -b -d -o NAME,MODEL,SERIAL,REV,SIZE,LOG-SEC,PHY-SEC,ROTA,TRAN >/dev/null"
for n in "${names[@]}"; do reference_script+="; smartctl -a $n >/dev/null || true"; done
count reference sh -c "$reference_script"

ours_calls=$(( ($(total_calls "$work/scans.sum") - $(total_calls "$work/idle.sum")) / scans ))
ours_lists=$(( ($(listings "$work/scans.trace") - $(listings "$work/idle.trace")) / scans ))
ref_calls="$(total_calls "$work/reference.sum")"
ref_lists="$(listings "$work/reference.trace")"

echo "scan of $disks disk(s): $(sed -n 's/^DISKS [0-9]* //p' "$work/scans.out")"
printf '%-26s %10s %10s %8s\n' "" ours reference ratio
printf '%-26s %10d %10d %8.2f\n' "system calls per scan" "$ours_calls" "$ref_calls" "$(awk -v a="$ours_calls" -v b="$ref_calls" 'BEGIN {print b ? a / b : 0}')"
printf '%-26s %10d %10d\n' "/sys/block listings" "$ours_lists" "$ref_lists"
echo
echo "ours by call, per scan (average of $scans scans, start-up subtracted):"
calls_by_name() { awk '$1 ~ /^[0-9.]+$/ && $NF != "total" {print $NF, $4}' "$1"; }
join -a1 -e 0 -o 0,1.2,2.2 <(calls_by_name "$work/scans.sum" | sort) <(calls_by_name "$work/idle.sum" | sort) |
  awk -v n="$scans" '{d = ($2 - $3) / n; if (d > 0) printf "  %-18s %8.1f\n", $1, d}' | sort -k2 -rn | head -n 10
