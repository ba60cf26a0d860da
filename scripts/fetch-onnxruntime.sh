#!/usr/bin/env bash
# ONNX Runtime is not packaged for Debian 12. Headers come from Debian's next release
# (downloaded from the archive of this machine's apt sources, never installed
# system-wide) and the shared library from the npm package onnxruntime-node. Both land
# in third_party/onnxruntime/, which git ignores.
set -euo pipefail
# The runtime library's version: checked to provide the C API version of the headers.
ort_node_version="1.31.1"
here="$(cd "$(dirname "$0")/.." && pwd)"
dest="$here/third_party/onnxruntime"
if [ -f "$dest/include/onnxruntime_c_api.h" ] && ls "$dest"/lib/libonnxruntime.so* >/dev/null 2>&1; then
  exit 0
fi
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$dest/include" "$dest/lib"

if [ ! -f "$dest/include/onnxruntime_c_api.h" ]; then
  # The archive this machine's own apt sources name for its release's main
  # component (a local mirror or proxy keeps working); only the suite changes.
  codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"
  archive="$(apt-get indextargets --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' 2>/dev/null \
             | awk -v release="$codename" '$2 == release && $3 == "main" { print $1; exit }')"
  if [ -z "$archive" ]; then
    echo "[onnxruntime] no apt source for the main component of '$codename' on this machine" >&2
    exit 1
  fi
  echo "[onnxruntime] fetching headers from Debian trixie ($archive)"
  mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/apt/etc/preferences.d"
  echo "deb $archive trixie main" > "$work/apt/etc/sources.list"
  aptopts=(-o "Dir::Etc::SourceList=$work/apt/etc/sources.list" -o "Dir::Etc::SourceParts=-"
           -o "Dir::State::Lists=$work/apt/lists" -o "Dir::Cache=$work/apt/cache"
           -o "Dir::Etc::Preferences=$work/apt/etc/preferences" -o "Dir::Etc::PreferencesParts=$work/apt/etc/preferences.d"
           -o "APT::Get::List-Cleanup=0" -o "Debug::NoLocking=1")
  # apt's download sandbox user may not enter the temporary folder; download as the caller.
  [ "$(id -u)" -eq 0 ] && aptopts+=(-o "APT::Sandbox::User=root")
  apt-get "${aptopts[@]}" update -qq
  (cd "$work" && apt-get "${aptopts[@]}" download libonnxruntime-dev)
  dpkg-deb -x "$work"/libonnxruntime-dev_*.deb "$work/deb"
  cp -r "$work/deb/usr/include/onnxruntime/." "$dest/include/"
fi

if ! ls "$dest"/lib/libonnxruntime.so* >/dev/null 2>&1; then
  echo "[onnxruntime] fetching the runtime library from npm (onnxruntime-node $ort_node_version)"
  (cd "$work" && npm pack --silent "onnxruntime-node@$ort_node_version" >/dev/null)
  tar -xzf "$work"/onnxruntime-node-*.tgz -C "$work"
  cp -a "$work"/package/bin/napi-v*/linux/x64/libonnxruntime.so* "$dest/lib/"
fi
echo "[onnxruntime] ready in $dest"
