#!/usr/bin/env bash
# Builds the user package a second time, from a copy of the sources in another
# folder, later, under another time zone, umask and SOURCE_DATE_EPOCH, and
# checks that the exe, the zip and the checksum list have the bytes of the
# build's own: anyone who rebuilds the commit can match the published
# SHA256SUMS.txt.
#   check-reproducible.sh SOURCE_DIR WORK_DIR BUILD_TYPE TOOLCHAIN_FILE ZIP EXE
# Only the exe and the package are built (-j2).
set -euo pipefail
root=$1 work=$2 type=$3 toolchain=$4 zip=$5 exe=$6
build=$(dirname "$zip")
fail() { echo "FAIL: $*" >&2; exit 1; }
case $toolchain in
  "$root"/*) ;;
  *) fail "the toolchain file $toolchain is not in the sources" ;;
esac

rm -rf "$work"
mkdir -p "$work/src"
# The sources a checkout holds: what git tracks or would track; without git,
# the tree less its build folders.
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  (cd "$root" && git ls-files -z -co --exclude-standard |
    tar --null --ignore-failed-read -cf - -T - 2>/dev/null) | tar -xf - -C "$work/src"
else
  tar -C "$root" --exclude='./build*' -cf - . | tar -xf - -C "$work/src"
fi

(
  umask 077
  export TZ=Asia/Tokyo SOURCE_DATE_EPOCH=1234567890
  cmake -S "$work/src" -B "$work/build" -DCMAKE_BUILD_TYPE="$type" \
    -DCMAKE_TOOLCHAIN_FILE="$work/src/${toolchain#"$root"/}" -DKX38_TESTS=OFF -DKX38_INSTALL=OFF \
    >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
  cmake --build "$work/build" -j2 --target kx38_package >"$work/build.log" 2>&1 ||
    { tail -n 40 "$work/build.log"; fail "build"; }
)

status=0
for f in "$exe" "$zip" "$build/SHA256SUMS.txt"; do
  again=$work/build/${f#"$build"/}
  [ -f "$again" ] || fail "the second build made no ${f#"$build"/}"
  if ! cmp -s "$f" "$again"; then
    echo "FAIL: ${f#"$build"/} differs between the builds (offset, byte in octal):" >&2
    cmp -l "$f" "$again" | head -n 8 >&2 || true
    status=1
  fi
done
[ "$status" -eq 0 ] || exit 1
rm -rf "$work"
echo "PASS: the exe, the zip and SHA256SUMS.txt are the same in both builds"
