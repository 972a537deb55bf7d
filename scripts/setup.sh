#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and test kx38.
# Runs as root or through sudo; does nothing when everything is there.
set -euo pipefail
packages=(
  cmake make g++ clang libclang-rt-14-dev clang-format
  libgtest-dev googletest libbenchmark-dev
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
  g++-mingw-w64-i686-posix binutils-mingw-w64-i686
  wine wine64 wine32:i386 xvfb xdotool x11-utils x11-apps imagemagick librsvg2-bin
  fonts-wine fonts-noto-cjk locales zip unzip
  python3 python3-jsonschema nodejs
)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
# The 32-bit exe is tested under 32-bit Wine, which comes from the i386 archive.
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  $sudo dpkg --add-architecture i386
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
