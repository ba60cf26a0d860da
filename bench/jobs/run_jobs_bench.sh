#!/usr/bin/env bash
# The disk jobs against the tools people trust, on the same device, file and tree,
# in one run; prints ours, the reference and the ratio for each figure.
#
#   sudo bench/jobs/run_jobs_bench.sh [build-dir]      (ROUNDS=N for other than 5 rounds)
#
# - surface scan: deep scan of a loop device (1 GiB of random data, direct I/O
#   to its backing file) against dd iflag=direct bs=512K; ratio = ours / dd.
# - benchmark: its first phase, the sequential read of the raw device (three
#   regions of a third of 256 MiB each at its start, middle and end, 4 MiB direct
#   reads) against fio reading the same regions the same way; then the file
#   phases on ext4 (loop device, direct I/O) against fio on the same file system
#   with the same block size, depth and flags (direct, dsync for writes, QD32
#   submitted and reaped in batches of 32); ratio = ours / fio.
# - storage scan: deep scan of a tree of 200,000 files against du -sx, both timed
#   as whole processes; cold (page cache dropped and file system remounted before
#   each run) and warm; ratio = our time / du's time.
# Needs root (loop devices, mounts, dropping caches), fio, dd, du. Every figure is
# the median of ROUNDS rounds in which ours and the reference take turns at going
# first.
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
rounds="${ROUNDS:-5}"
rows=()
row() { rows+=("$(printf '%-30s %14s %14s %8s' "$1" "$2" "$3" "$4")"); }
source "$here/bench/benchstats.sh" # median, ratio
# Attaches $1 and names the loop device in $attached (not through $(...): the list
# of devices to detach at the end must grow in this shell, not in a subshell).
attach() { attached="$(losetup --direct-io=on -f --show "$1")"; loops+=("$attached"); }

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
o="$(printf '%s\n' "${ours[@]}" | median)"; d="$(printf '%s\n' "${ref[@]}" | median)"
row "surface scan (MB/s)" "$o" "dd $d" "$(ratio "$o" "$d")"

echo "[bench] benchmark sequential read (raw device) against fio"
# The regions the benchmark reads with a 256 MiB file size: R = 85 MiB each at the
# start, the middle (capacity / 2 - R / 2) and the end (capacity - R), 4 MiB chunks
# that fit inside a region (21 of them, 84 MiB).
file_mb=256
region=$(( file_mb / 3 * 1048576 ))
capacity="$(blockdev --getsize64 "$scan_dev")"
region_read=$(( region / 4194304 * 4194304 ))
fio_seqread() {
  fio --filename="$scan_dev" --rw=read --bs=4M --direct=1 --ioengine=psync --size="$region_read" \
      --output-format=json \
      --name=start --offset=0 \
      --name=middle --offset=$(( (capacity / 2 - region / 2) / 512 * 512 )) --stonewall \
      --name=end --offset=$(( (capacity - region) / 512 * 512 )) --stonewall \
    | python3 -c 'import json,sys; j=json.load(sys.stdin)["jobs"]; b=sum(x["read"]["io_bytes"] for x in j); t=sum(x["job_runtime"] for x in j); print("%.2f" % (b/1048576/(t/1000.0)))'
}
ours=(); ref=()
for ((r=0; r<rounds; r++)); do
  if ((r % 2)); then ours+=("$("$bin" read "$scan_dev" "$file_mb" | sed -n 's/^seqread_mb_per_s=//p')"); fi
  ref+=("$(fio_seqread)")
  if ((r % 2 == 0)); then ours+=("$("$bin" read "$scan_dev" "$file_mb" | sed -n 's/^seqread_mb_per_s=//p')"); fi
done
o="$(printf '%s\n' "${ours[@]}" | median)"; d="$(printf '%s\n' "${ref[@]}" | median)"
row "seq read raw 4M (MB/s)" "$o" "fio $d" "$(ratio "$o" "$d")"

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
declare -A o_runs=() f_runs=()
keys=(seqwrite_mb_per_s randread_iops randwrite_iops qd32read_iops qd32write_iops)
ours_phases() {
  while IFS='=' read -r k v; do
    [ -n "$k" ] || continue
    o_runs[$k]+="$v "
  done < <("$bin" phases "$work/fs" 256)
}
fio_phases() {
  local f
  f=("$(fio_rate write 1M psync 1 "" --sync=dsync)"
     "$(fio_rate randread 4k psync 1 4096)"
     "$(fio_rate randwrite 4k psync 1 4096 --sync=dsync)"
     "$(fio_rate randread 4k libaio 32 8192)"
     "$(fio_rate randwrite 4k libaio 32 8192 --sync=dsync)")
  for i in "${!keys[@]}"; do f_runs[${keys[i]}]+="${f[i]} "; done
  rm -f "$work/fs/fio.tmp"
}
for ((r=0; r<rounds; r++)); do
  if ((r % 2)); then fio_phases; ours_phases; else ours_phases; fio_phases; fi
done
labels=("seq write 1M (MB/s)" "4K QD1 read (IOPS)" "4K QD1 write (IOPS)" "4K QD32 read (IOPS)" "4K QD32 write (IOPS)")
for i in "${!keys[@]}"; do
  k="${keys[i]}"
  o="$(tr ' ' '\n' <<<"${o_runs[$k]}" | sed '/^$/d' | median)"
  d="$(tr ' ' '\n' <<<"${f_runs[$k]}" | sed '/^$/d' | median)"
  row "${labels[i]}" "$(printf '%.1f' "$o")" "fio $(printf '%.1f' "$d")" "$(ratio "$o" "$d")"
done
umount "$work/fs"; unset 'mounts[-1]'

echo "[bench] storage scan against du -sx (building a tree of 200,000 files)"
truncate -s 3G "$work/tree.img"
mkfs.ext4 -q -F -N 260000 "$work/tree.img"
attach "$work/tree.img"; tree_dev="$attached"
mkdir -p "$work/tree"
mount "$tree_dev" "$work/tree"; mounts+=("$work/tree")
python3 - "$work/tree" <<'PY'
import os, random, sys
root = sys.argv[1]
random.seed(7)
# 1000 folders with a subfolder each, 200 files per pair (half in each), and a
# symbolic link back up that a scan must not follow.
for d in range(1000):
    sub = os.path.join(root, "d%03d" % d, "s%d" % (d % 7))
    os.makedirs(sub)
    for f in range(200):
        with open(os.path.join(sub if f % 2 else os.path.dirname(sub), "f%03d" % f), "wb") as out:
            out.write(b"x" * random.randrange(0, 3000))
    os.symlink("..", os.path.join(sub, "up"))
PY
sync
# Cold: nothing of the tree in memory, neither the file system's caches (remount)
# nor the kernel's page, dentry and inode caches (drop_caches).
cold() { sync; umount "$work/tree"; echo 3 > /proc/sys/vm/drop_caches; mount "$tree_dev" "$work/tree"; }
# Both timed the same way: the whole process, start-up included.
timed() { local t0 t1; t0="$(date +%s%N)"; "$@" >/dev/null; t1="$(date +%s%N)"; echo $(( (t1 - t0) / 1000000 )); }
files="$("$bin" space "$work/tree" | sed -n 's/^files=//p')"
echo "[bench] our scan counts $files files"
cold_o=(); cold_d=(); warm_o=(); warm_d=()
for ((r=0; r<rounds; r++)); do
  if ((r % 2)); then cold; cold_o+=("$(timed "$bin" space "$work/tree")"); fi
  cold; cold_d+=("$(timed du -sx "$work/tree")")
  if ((r % 2 == 0)); then cold; cold_o+=("$(timed "$bin" space "$work/tree")"); fi
done
for ((r=0; r<rounds; r++)); do
  if ((r % 2)); then warm_o+=("$(timed "$bin" space "$work/tree")"); fi
  warm_d+=("$(timed du -sx "$work/tree")")
  if ((r % 2 == 0)); then warm_o+=("$(timed "$bin" space "$work/tree")"); fi
done
o="$(printf '%s\n' "${cold_o[@]}" | median)"; d="$(printf '%s\n' "${cold_d[@]}" | median)"
row "storage scan cold (ms)" "$o" "du $d" "$(ratio "$o" "$d")"
o="$(printf '%s\n' "${warm_o[@]}" | median)"; d="$(printf '%s\n' "${warm_d[@]}" | median)"
row "storage scan warm (ms)" "$o" "du $d" "$(ratio "$o" "$d")"

echo
printf '%-30s %14s %14s %8s\n' "figure" "ours" "reference" "ratio"
printf '%s\n' "${rows[@]}"
echo "(medians of $rounds alternating rounds; rates: ratio = ours / reference, at least 0.95 wanted;"
echo " times: ratio = ours / du, at most 1.00 wanted)"
