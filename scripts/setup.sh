#!/usr/bin/env bash
# Installs every Debian package that building, playing and testing Kazeru needs.
# Skips what is already there; uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  liballegro4-dev zlib1g-dev libfreetype-dev libzip-dev
  libsidplayfp-dev acme sidplayfp sox
  fonts-terminus-otb fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev clang-14 libclang-rt-14-dev
  libx11-dev xvfb xdotool x11-utils imagemagick zip unzip python3 bc
  libasound2-dev libxinerama-dev openbox wmctrl desktop-file-utils appstream weston xwayland
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
