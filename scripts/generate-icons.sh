#!/usr/bin/env bash
# Repaints every icon in assets/ with our own generator (scripts/icongen).
# Run it after changing a glyph, then commit the PNGs.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="$here/build/icongen"
cmake -S "$here/scripts/icongen" -B "$build" -G Ninja >/dev/null
cmake --build "$build"
QT_QPA_PLATFORM=offscreen "$build/kestrova_icongen" "$here/assets"
