#!/usr/bin/env bash
# Fetches the SNMP agent (snmpd) and the NTP server (chronyd) that the network
# tests run as loopback peers, with the libraries they need that Debian does not
# install by default. The packages are only downloaded and unpacked into the given
# folder (default build/test-peers), never installed: installing chrony would
# replace the machine's own time service. Quick when already there.
#
#   scripts/fetch-test-peers.sh [<folder>]
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
dest="$(realpath -m "${1:-$here/build/test-peers}")"
packages=(snmpd libsnmp40 libpci3 libwrap0 chrony)
stamp="$dest/.fetched-$(echo "${packages[*]}" | sha256sum | cut -c1-12)"
[ -f "$stamp" ] && exit 0

mkdir -p "$dest/debs"
cd "$dest/debs"
# Downloaded as root: apt's sandbox user may not write into the build folder.
download() { apt-get download -q -o APT::Sandbox::User=root "${packages[@]}" >/dev/null 2>&1; }
# Stale package lists name versions the mirror no longer has: refresh them once.
download || { apt-get update -qq >/dev/null 2>&1 || true; download; } || {
  echo "fetch-test-peers: apt-get download of ${packages[*]} failed" >&2
  exit 1
}
for deb in ./*.deb; do dpkg-deb -x "$deb" "$dest/root"; done
rm -rf "$dest/debs"
touch "$stamp"
