#!/usr/bin/env bash
# The full differential check: builds the headless runner natively and for
# the 64-bit and the 32-bit Windows target (in build-native, build-win and
# build-win32, configured as test-all.sh does), runs every input through all
# three (the last two under 64-bit and 32-bit Wine) and compares the answers,
# the settings files and the re-emitted drawings byte for byte
# (tests/differential/compare.sh). The test command runs a bounded sample.
#   bash scripts/differential.sh [WORKDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=${1:-/tmp/kx38-differential-$(id -u)}
build() {  # folder, cmake arguments...
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" "$@" >/dev/null
  cmake --build "$dir" -j2 --target kx38_headless >/dev/null
}
build "$root/build-native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build-native" -j2 --target kx38_diffgen >/dev/null
build "$root/build-win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release
build "$root/build-win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release
exec bash "$root/tests/differential/compare.sh" "$work" \
  "$root/build-native/tests/differential/kx38_diffgen" "$root/build-native/app/kx38_headless" \
  "$root/build-win/app/kx38_headless.exe" "$root/build-win32/app/kx38_headless.exe"
