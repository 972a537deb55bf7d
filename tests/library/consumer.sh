#!/usr/bin/env bash
# Uses the transfer library from outside, as another project would, and runs
# what it built:
#   consumer.sh installed BUILD_DIR WORK_DIR BUILD_TYPE [TOOLCHAIN_FILE EMULATOR]
#       cmake --install of BUILD_DIR into WORK_DIR/prefix, then find_package
#   consumer.sh source WORK_DIR BUILD_TYPE
#       the library's sources through FetchContent (no install)
# The consumer is tests/library/consumer: the midpoints example, the code
# examples of docs/library.md, and a shared object on the library that a
# program loads (plugin/). Natively all of them run; for Windows the examples
# and the plug-in run under the emulator (Wine) and midpoints is run by the
# batch-file test.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=$1
shift
fail() { echo "FAIL: $*" >&2; exit 1; }

case $mode in
  installed)
    build=$1 work=$2 type=$3 toolchain=${4:-} emulator=${5:-}
    mkdir -p "$work"
    work=$(cd "$work" && pwd)
    rm -rf "$work/prefix" "$work/build" "$work/run"
    cmake --install "$build" --prefix "$work/prefix" --component JwcTransfer >/dev/null
    # The headers a transformation includes, and nothing of the dialog.
    headers=$(cd "$work/prefix/include/JwcTransfer" && find . -type f | sort | tr '\n' ' ')
    [ "$headers" = "./platform/ExePath.h ./platform/FileSystem.h ./platform/Keyboard.h \
./platform/TextCodec.h ./platform/TextScan.h ./transfer/CommandBatch.h ./transfer/CommandLines.h ./transfer/JwwGaibu.h ./util/MyFunc.h " ] ||
      fail "installed headers: $headers"
    # The library starts threads: its exported target says so, and the
    # package config finds Threads for the consumer, who need not name it.
    targets=$(find "$work/prefix" -name JwcTransferTargets.cmake)
    grep -q 'INTERFACE_LINK_LIBRARIES.*Threads::Threads' "$targets" ||
      fail "the exported target does not carry Threads::Threads"
    args=(-DCMAKE_PREFIX_PATH="$work/prefix")
    ;;
  source)
    work=$1 type=$2 toolchain="" emulator=""
    mkdir -p "$work"
    work=$(cd "$work" && pwd)
    rm -rf "$work/build" "$work/run"
    args=(-DJWC_TRANSFER_SOURCE="$root")
    ;;
  *) fail "unknown mode $mode" ;;
esac
[ -z "$toolchain" ] || args+=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")

cmake -S "$here/consumer" -B "$work/build" -DCMAKE_BUILD_TYPE="$type" "${args[@]}" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; fail "configure"; }
cmake --build "$work/build" -j2 >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log"; fail "build"; }

exe=""
[ -z "$toolchain" ] || exe=.exe
if [ -n "$emulator" ]; then
  # A Wine prefix of this run's own, and its server ended afterwards.
  export KX38_WINEPREFIX=/tmp/kx38-consumer-$(id -u)-$(printf '%s' "$work" | md5sum | cut -c1-8)
  trap 'WINEPREFIX=$KX38_WINEPREFIX wineserver -k 2>/dev/null || true' EXIT
fi
mkdir -p "$work/run"
(cd "$work/run" && ${emulator:+"$emulator"} "$work/build/doc_examples$exe") || fail "doc examples"
# GCC 12's sanitizer runtime misreads the dynamic TLS of a library
# loaded with dlopen when it looks for leaks (its __tls_get_addr interceptor
# assumes a glibc older than 2.25) and crashes at exit; the leak check stays.
(cd "$work/run" && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}intercept_tls_get_addr=0 \
  ${emulator:+"$emulator"} "$work/build/plugin_host$exe") || fail "plug-in"
[ -f "$work/build/midpoints/midpoints.bat" ] || fail "midpoints.bat was not put beside the program"
[ -z "$toolchain" ] || exit 0

# The example natively: a point at the midpoint of each segment, on the
# current layer; the dimension-attribute segment gets none.
cp "$work/build/midpoints/midpoints" "$work/run/midpoints"
printf '%s\r\n' 'hk 0' 'lg2' 'ly5' 'lc1' ' 0 0 100 50' 'ly7' ' -1 -1 2 2' 'z3' ' 0 0 9 9' \
  >"$work/run/JWC_TEMP.TXT"
"$work/run/midpoints"
expected=$(printf '%s\r\n' 'lg2' 'ly5' 'pt 50 25' 'pt 0.5 0.5' | od -c)
[ "$(od -c <"$work/run/JWC_TEMP.TXT")" = "$expected" ] || {
  cat -A "$work/run/JWC_TEMP.TXT"
  fail "midpoints gave another answer"
}
echo "PASS: consumer ($mode)"
