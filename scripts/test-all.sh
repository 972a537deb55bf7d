#!/usr/bin/env bash
# Builds everything and runs every test: the native suite, the same suite
# under AddressSanitizer and UndefinedBehaviorSanitizer, the tests of the
# threads under ThreadSanitizer, the 64-bit and the
# 32-bit Windows build (unit tests and end-to-end tests of kx38.exe under
# 64-bit and 32-bit Wine in a private Xvfb; each compares a sample of answers
# with the native build's), and a short fuzzing run of every fuzz target.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
logs=$(mktemp -d)
status=0

run_suite() {  # name, build folder, extra cmake arguments...
  local name=$1 dir=$2
  shift 2
  echo "=== $name"
  if ! cmake -S "$root" -B "$dir" "$@" >"$logs/$name.configure" 2>&1; then
    cat "$logs/$name.configure"; status=1; return
  fi
  if ! cmake --build "$dir" -j2 ${KX38_TARGET:+--target "$KX38_TARGET"} >"$logs/$name.build" 2>&1; then
    tail -n 60 "$logs/$name.build"; status=1; return
  fi
  ctest --test-dir "$dir" --output-on-failure -j2 2>&1 | tee "$logs/$name.ctest" | tail -n 25
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
}

run_suite native "$root/build-native" -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_suite sanitizers "$root/build-asan" -DCMAKE_BUILD_TYPE=Debug -DKX38_SANITIZE=ON \
  -DCMAKE_CXX_COMPILER=g++
# The tests of the threads once more under ThreadSanitizer.
KX38_TARGET=kx38_thread_tests run_suite threads "$root/build-tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKX38_TSAN=ON -DCMAKE_CXX_COMPILER=g++
run_suite windows "$root/build-win" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKX38_NATIVE_BUILD="$root/build-native"
run_suite windows32 "$root/build-win32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DKX38_NATIVE_BUILD="$root/build-native"

# Fuzzing with libFuzzer: each target a bounded time over its corpus; a crash,
# a sanitizer finding or a broken property fails the run.
echo "=== fuzz"
if command -v clang++ >/dev/null; then
  "$root/fuzz/run.sh" "$root/build-fuzz" 12 2>&1 | tee "$logs/fuzz.ctest" | tail -n 8
  [ "${PIPESTATUS[0]}" -eq 0 ] || status=1
else
  echo "clang++ missing: fuzzing skipped"
fi

# One closing line for the whole run.
passed=0
failed=0
for f in "$logs"/*.ctest; do
  [ -f "$f" ] || continue
  line=$(grep -E 'tests passed, [0-9]+ tests failed out of [0-9]+' "$f" | tail -n 1)
  [ -n "$line" ] || { status=1; continue; }
  total=$(echo "$line" | sed -E 's/.* out of ([0-9]+).*/\1/')
  bad=$(echo "$line" | sed -E 's/.*passed, ([0-9]+) tests failed.*/\1/')
  passed=$((passed + total - bad))
  failed=$((failed + bad))
done
[ "$failed" -eq 0 ] || status=1
echo "Summary: $passed passed, $failed failed"
exit $status
