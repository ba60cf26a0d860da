#!/usr/bin/env bash
# Installs the dependencies (quick when present) and builds into build/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/install-deps.sh"
export CCACHE_DIR="${CCACHE_DIR:-$here/.ccache}"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$here/build" --parallel "${KESTROVA_JOBS:-$(nproc)}"
