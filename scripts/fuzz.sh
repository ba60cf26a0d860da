#!/usr/bin/env bash
# The fuzz targets (fuzz/targets): replayers built with the program into build/fuzz-replay,
# libFuzzer targets built with clang into build/fuzz by ./scripts/build.sh (when clang with
# libFuzzer is installed; ./scripts/build.sh kestrova_fuzz builds them alone).
#
#   ./scripts/fuzz.sh replay [build-dir]          runs every seed and regression input once (part of the
#                                                 tests; build/fuzz, the sanitizer build, by default)
#   ./scripts/fuzz.sh run <seconds> [target...]   builds build/fuzz and fuzzes each target (all by default)
#
# A run grows a working corpus under build/fuzz-corpus/<target> (seeded from
# fuzz/corpus/<target>); a crash leaves its input in build/fuzz-crashes/<target>.
# Add such an input to fuzz/regressions/<target>/ once the fault is mended.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:-}"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

targets_in() { find "$1" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort; }

case "$mode" in
replay)
  bin="${2:-$here/build/fuzz}"
  if [ ! -d "$bin" ] || [ -z "$(targets_in "$bin")" ]; then
    echo "replay skipped: no fuzz targets in $bin (./scripts/build.sh builds them when clang with libFuzzer is installed)"
    exit 77
  fi
  for target in $(targets_in "$bin"); do
    name="$(basename "$target")"
    inputs=()
    for folder in "$here/fuzz/corpus/${name#fuzz_}" "$here/fuzz/regressions/${name#fuzz_}"; do
      [ -d "$folder" ] && while IFS= read -r -d '' f; do inputs+=("$f"); done < <(find "$folder" -type f -print0 | sort -z)
    done
    [ "${#inputs[@]}" -gt 0 ] || { echo "$name: no inputs"; exit 1; }
    if ! "$target" -runs=1 "${inputs[@]}" >"$bin/$name.replay.log" 2>&1; then
      cat "$bin/$name.replay.log"
      echo "$name: FAILED"
      exit 1
    fi
    echo "$name: ${#inputs[@]} inputs"
  done
  ;;
run)
  seconds="${2:?seconds per target}"
  shift 2
  bin="$here/build/fuzz"
  "$here/scripts/build.sh" kestrova_fuzz || { echo "no fuzz targets: is clang with libFuzzer installed?"; exit 1; }
  selected=("$@")
  [ "${#selected[@]}" -gt 0 ] || mapfile -t selected < <(targets_in "$bin" | xargs -n1 basename)
  status=0
  for name in "${selected[@]}"; do
    name="fuzz_${name#fuzz_}"
    work="$here/build/fuzz-corpus/${name#fuzz_}"
    crashes="$here/build/fuzz-crashes/${name#fuzz_}"
    mkdir -p "$work" "$crashes"
    echo "== $name for ${seconds}s"
    corpora=("$work")
    for folder in "$here/fuzz/corpus/${name#fuzz_}" "$here/fuzz/regressions/${name#fuzz_}"; do
      [ -d "$folder" ] && corpora+=("$folder")
    done
    if ! "$bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "${corpora[@]}"; then
      echo "$name: crash, input in $crashes"
      status=1
    fi
  done
  exit "$status"
  ;;
*)
  sed -n '2,12p' "$0"
  exit 2
  ;;
esac
