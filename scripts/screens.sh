#!/usr/bin/env bash
# Renders every window, tab, dialog and page registered under tests/screens/
# offscreen, with the simulated drives and a generated history, in light and dark
# and in English and Simplified Chinese:
#     scripts/screens.sh [build-dir] [--only <regex>] [--list]
# writes <build-dir>/screens/<light|dark>-<en|zh_CN>/<name>.png (build-dir: build).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build"
if [ $# -gt 0 ] && [ "${1#-}" = "$1" ]; then build="$1"; shift; fi
case "$build" in /*) ;; *) build="$PWD/$build" ;; esac
if [ ! -f "$build/CMakeCache.txt" ]; then
  "$here/scripts/install-deps.sh"
  cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" --target kestrova_screens --parallel "${KESTROVA_JOBS:-$(nproc)}"
# A full run starts from an empty folder so no picture of a removed screen stays.
if [ $# -eq 0 ]; then rm -rf "$build/screens"; fi
# One desktop screen of 1920x1080: windows open as they do there (they are brought
# inside the screen they open on).
QT_QPA_PLATFORM="offscreen:configfile=$here/tests/screens/screen.json" KESTROVA_PLATFORM=sim \
  KESTROVA_SIM_DIR="${KESTROVA_SIM_DIR:-$here/tests/fixtures/drives}" \
  "$build/tests/screens/kestrova_screens" --out "$build/screens" "$@"
