#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need, plus
# ONNX Runtime under third_party/. Safe to run again: it only installs what is missing.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"

packages=(
  build-essential cmake ninja-build ccache pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-tools-dev qt6-tools-dev-tools
  qt6-l10n-tools libqt6sql6-sqlite libqt6opengl6-dev libgl-dev libxkbcommon-dev
  libblkid-dev libcurl4-openssl-dev libssl-dev libzip-dev
  libsqlite3-dev sqlite3 poppler-utils fonts-noto-cjk openssl wrk strace
  python3 python3-aiosmtpd python3-onnx python3-pyftpdlib
  xz-utils
  qemu-system-x86 busybox-static smartmontools nvme-cli
  fdisk btrfs-progs fio desktop-file-utils
  libx11-dev libxcb1-dev libxcb-damage0-dev libudev-dev xvfb xauth trayer xdotool
  clang libclang-rt-dev
)

# One package query for all of them: the installed ones are listed with their status.
declare -A installed=()
while read -r name status; do
  [ "$status" = "install ok installed" ] && installed["$name"]=1
done < <(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for p in "${packages[@]}"; do
  [ -n "${installed[$p]:-}" ] || missing+=("$p")
done
# npm fetches the ONNX Runtime library; a machine with Node.js from elsewhere already has it.
command -v npm >/dev/null 2>&1 || missing+=(npm)
if [ "${#missing[@]}" -gt 0 ]; then
  sudo_cmd=""
  [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
  echo "[install-deps] installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

"$here/scripts/fetch-onnxruntime.sh"
