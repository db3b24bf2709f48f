#!/usr/bin/env bash
# Installs every Debian package Tessellora needs to build, test and benchmark
# (clang with its sanitizer and libFuzzer run-times, llvm for symbolised stacks).
# Idempotent; run as root (or with sudo available) on a fresh Debian 12 machine.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  zlib1g-dev libpng-dev libjpeg-dev
  libpugixml-dev
  libcairo2-dev libfontconfig-dev
  libxlsxwriter-dev
  libimagequant-dev
  libcurl4-openssl-dev libzip-dev
  libcli11-dev nlohmann-json3-dev
  qt6-base-dev qt6-base-dev-tools libgl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-crosextra-carlito fonts-liberation2
  poppler-utils unzip imagemagick xvfb xauth
  clang libclang-rt-14-dev llvm
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
