#!/usr/bin/env bash
# Installs, builds and runs every test.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build.sh"
cd "$here/build"
ctest --output-on-failure --parallel "${KESTROVA_JOBS:-$(nproc)}" "$@"
