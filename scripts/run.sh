#!/usr/bin/env bash
# Installs, builds and starts Kestrova. Without KESTROVA_PLATFORM set it runs on
# the simulated drives of tests/fixtures/drives; KESTROVA_PLATFORM=linux reads this
# machine's disks (root needed for SMART data).
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/build.sh" kestrova
export KESTROVA_PLATFORM="${KESTROVA_PLATFORM:-sim}"
exec "$here/build/src/app/kestrova" "$@"
