#!/usr/bin/env bash
# The disk jobs against the tools people trust, on the same device, file and tree,
# in one run; prints ours, the reference and the ratio for each figure.
#
#   sudo bench/jobs/run_jobs_bench.sh [build-dir]
#
# - surface scan: deep scan of a loop device (1 GiB of random data, direct I/O
#   to its backing file) against dd iflag=direct bs=512K; ratio = ours / dd.
# - benchmark: the file phases on ext4 (loop device, direct I/O) against fio on
#   the same file system with the same block size, depth and flags (direct,
#   dsync for writes, QD32 submitted and reaped in batches of 32); ratio = ours / fio.
# - storage scan: deep scan of a tree of 60000 files against du -sx, cold (file
#   system remounted before each run) and warm; ratio = our time / du's time
#   (ours timed inside the program, du as a whole process).
# Needs root (loop devices, mounts), fio, dd, du. Best of five runs each, ours
# and the reference taking turns at going first.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
build="$(realpath "${1:-$here/build}")"
bin="$build/bench/jobs/bench_jobs"
[ "$(id -u)" -eq 0 ] || { echo "run as root (loop devices and mounts)"; exit 1; }
[ -x "$bin" ] || { echo "$bin not built (./scripts/build.sh)"; exit 1; }
command -v fio >/dev/null || { echo "fio missing (./scripts/install-deps.sh)"; exit 1; }

work="$(mktemp -d "$build/bench-jobs.XXXXXX")"
loops=()
mounts=()
cleanup() {
  for ((i=${#mounts[@]}-1; i>=0; i--)); do umount "${mounts[i]}" 2>/dev/null || true; done
  for l in "${loops[@]}"; do losetup -d "$l" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
rounds=5
rows=()
row() { rows+=("$(printf '%-30s %14s %14s %8s' "$1" "$2" "$3" "$4")"); }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }'; }
best_max() { sort -g | tail -1; }
best_min() { sort -g | head -1; }
# Attaches $1 and names the loop device in $attached (not through $(...): the list
# of devices to detach at the end must grow in this shell, not in a subshell).
attach() { attached="$(losetup --direct-io=on -f --show "$1")"; loops+=("$attached"); }
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

echo "[bench] surface scan against dd"
dd if=/dev/urandom of="$work/scan.img" bs=4M count=256 status=none
attach "$work/scan.img"; scan_dev="$attached"
ours=(); ref=()
dd_scan() {
  dd if="$scan_dev" of=/dev/null bs=512K iflag=direct 2>&1 \
    | awk '/copied/ { for (i = 1; i <= NF; i++) if ($i == "s,") s = $(i - 1); printf "%.2f", $1 / 1048576 / s }'
}
for ((r=0; r<rounds; r++)); do
  if ((r % 2)); then ours+=("$("$bin" scan "$scan_dev" | sed -n 's/^mb_per_s=//p')"); fi
  ref+=("$(dd_scan)")
  if ((r % 2 == 0)); then ours+=("$("$bin" scan "$scan_dev" | sed -n 's/^mb_per_s=//p')"); fi
done
o="$(printf '%s\n' "${ours[@]}" | best_max)"; d="$(printf '%s\n' "${ref[@]}" | best_max)"
row "surface scan (MB/s)" "$o" "dd $d" "$(ratio "$o" "$d")"

echo "[bench] benchmark phases against fio"
truncate -s 1536M "$work/fs.img"
mkfs.ext4 -q -F "$work/fs.img"
attach "$work/fs.img"; fs_dev="$attached"
mkdir -p "$work/fs"
mount "$fs_dev" "$work/fs"; mounts+=("$work/fs")
fio_rate() { # <rw> <bs> <engine> <depth> <ios> <extra...>: rate (MB/s for 1M, IOPS otherwise)
  local rw="$1" bs="$2" engine="$3" depth="$4" ios="$5"; shift 5
  fio --name=job --filename="$work/fs/fio.tmp" --size=256M --rw="$rw" --bs="$bs" --direct=1 \
      --ioengine="$engine" --iodepth="$depth" --iodepth_batch_submit="$depth" --iodepth_batch_complete_min="$depth" \
      ${ios:+--number_ios=$ios} --norandommap --randrepeat=0 --output-format=json "$@" \
    | python3 -c 'import json,sys; j=json.load(sys.stdin)["jobs"][0]; d=j["read"] if j["read"]["io_bytes"] else j["write"]; print(d["bw_bytes"]/1048576 if sys.argv[1]=="mb" else d["iops"])' "$([ "$bs" = 1M ] && echo mb || echo iops)"
}
declare -A o_best=() f_best=()
keys=(seqwrite_mb_per_s randread_iops randwrite_iops qd32read_iops qd32write_iops)
for ((r=0; r<rounds; r++)); do
  while IFS='=' read -r k v; do
    [ -n "$k" ] || continue
    o_best[$k]="$(printf '%s\n%s\n' "${o_best[$k]:-0}" "$v" | best_max)"
  done < <("$bin" phases "$work/fs" 256)
  rm -f "$work/fs/fio.tmp"
  f=("$(fio_rate write 1M psync 1 "" --sync=dsync)"
     "$(fio_rate randread 4k psync 1 4096)"
     "$(fio_rate randwrite 4k psync 1 4096 --sync=dsync)"
     "$(fio_rate randread 4k libaio 32 8192)"
     "$(fio_rate randwrite 4k libaio 32 8192 --sync=dsync)")
  for i in "${!keys[@]}"; do
    f_best[${keys[i]}]="$(printf '%s\n%s\n' "${f_best[${keys[i]}]:-0}" "${f[i]}" | best_max)"
  done
  rm -f "$work/fs/fio.tmp"
done
labels=("seq write 1M (MB/s)" "4K QD1 read (IOPS)" "4K QD1 write (IOPS)" "4K QD32 read (IOPS)" "4K QD32 write (IOPS)")
for i in "${!keys[@]}"; do
  k="${keys[i]}"
  row "${labels[i]}" "$(printf '%.1f' "${o_best[$k]}")" "fio $(printf '%.1f' "${f_best[$k]}")" "$(ratio "${o_best[$k]}" "${f_best[$k]}")"
done
umount "$work/fs"; unset 'mounts[-1]'

echo "[bench] storage scan against du -sx"
truncate -s 2G "$work/tree.img"
mkfs.ext4 -q -F -N 200000 "$work/tree.img"
attach "$work/tree.img"; tree_dev="$attached"
mkdir -p "$work/tree"
mount "$tree_dev" "$work/tree"; mounts+=("$work/tree")
python3 - "$work/tree" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(7)
for d in range(300):
    sub = os.path.join(root, "d%03d" % d, "s%d" % (d % 7))
    os.makedirs(sub)
    for f in range(200):
        with open(os.path.join(sub if f % 2 else os.path.dirname(sub), "f%03d" % f), "wb") as out:
            out.write(b"x" * random.randrange(0, 3000))
    os.symlink("..", os.path.join(sub, "up"))
PY
sync
remount() { umount "$work/tree"; mount "$tree_dev" "$work/tree"; }
timed() { local t0 t1; t0="$(now_ms)"; "$@" >/dev/null; t1="$(now_ms)"; echo $((t1 - t0)); }
# Ours is the scan's own time (in the program it runs inside an already started
# process); du's is its whole run, start-up included (about a millisecond).
scan_ms() { "$bin" space "$work/tree" | sed -n 's/^ms=//p'; }
cold_o=(); cold_d=(); warm_o=(); warm_d=()
for ((r=0; r<rounds; r++)); do
  if ((r % 2)); then remount; cold_o+=("$(scan_ms)"); fi
  remount; cold_d+=("$(timed du -sx "$work/tree")")
  if ((r % 2 == 0)); then remount; cold_o+=("$(scan_ms)"); fi
done
for ((r=0; r<rounds; r++)); do
  warm_d+=("$(timed du -sx "$work/tree")")
  warm_o+=("$(scan_ms)")
done
o="$(printf '%s\n' "${cold_o[@]}" | best_min)"; d="$(printf '%s\n' "${cold_d[@]}" | best_min)"
row "storage scan cold (ms)" "$o" "du $d" "$(ratio "$o" "$d")"
o="$(printf '%s\n' "${warm_o[@]}" | best_min)"; d="$(printf '%s\n' "${warm_d[@]}" | best_min)"
row "storage scan warm (ms)" "$o" "du $d" "$(ratio "$o" "$d")"

echo
printf '%-30s %14s %14s %8s\n' "figure" "ours" "reference" "ratio"
printf '%s\n' "${rows[@]}"
echo "(rates: ratio = ours / reference, at least 0.95 wanted; times: ratio = ours / du, at most 1.00 wanted)"
