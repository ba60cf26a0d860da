#!/usr/bin/env bash
# Installs the dependencies (quick when present) and builds into build/: everything,
# or only the targets named as arguments. Configures only a build folder that has
# not been configured yet; after that the build itself re-runs CMake when needed.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
export CCACHE_DIR="${CCACHE_DIR:-$here/.ccache}"
# Sources are compiled with precompiled Qt headers; without this the cache serves none of them.
export CCACHE_SLOPPINESS="${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}"
if [ ! -f "$here/build/CMakeCache.txt" ] || [ ! -f "$here/build/build.ninja" ]; then
  # Line tables (-g1) are enough for a failing test's backtrace and take a fraction of
  # the disk of full debug information, which matters on a build machine short of disk.
  cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" >/dev/null
fi
targets=()
for target in "$@"; do
  targets+=(--target "$target")
done
cmake --build "$here/build" --parallel "${KESTROVA_JOBS:-$(nproc)}" "${targets[@]}"
