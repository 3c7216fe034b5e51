#!/usr/bin/env bash
# Installs the Debian packages Tablecrate needs to build, run and test, when missing.
set -euo pipefail
packages=(cmake g++ make pkg-config qt6-base-dev libgsf-1-dev libcurl4-openssl-dev
  libsodium-dev libdeflate-dev zlib1g-dev libx11-dev libgtest-dev libgmock-dev fonts-dejavu-core
  xvfb xauth python3-aiosmtpd unrtf desktop-file-utils appstream lintian dpkg-dev
  xdotool openssl openbox python3 clang-format ccache ninja-build lld qt6-image-formats-plugins)
missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq || true
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
