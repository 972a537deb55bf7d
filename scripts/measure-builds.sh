#!/usr/bin/env bash
# Whole runs of the 64-bit and the 32-bit exe's code side by side under Wine
# (the headless runner: the dialog's whole road without the window, OK with
# radius 0.1), on the benchmarks' generated building plans of 100k and 1M
# segments; runs alternate between the builds. Prints per run the time inside
# the process and with Wine's start, the peak memory as Windows reports it
# (working set, private commit) and as Linux sees it (maximum resident set),
# the user address space the process has, and the answer's size and digest.
# Needs build-native (kx38_diffgen), build-win and build-win32 (kx38_headless).
#   bash scripts/measure-builds.sh [RUNS] [WORKDIR]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
work=${2:-/tmp/kx38-measure-$(id -u)}
mkdir -p "$work"
diffgen=$root/build-native/tests/differential/kx38_diffgen
for size in 100000:2 1000000:3; do
  [ -f "$work/plan${size%%:*}.txt" ] || "$diffgen" --plan "${size%%:*}" "${size##*:}" "$work/plan${size%%:*}.txt"
done
prefix_env() {  # build folder: its tests' Wine prefix
  local arch=win64
  [ "$(basename "$1")" = build-win32 ] && arch=win32
  echo "WINEARCH=$arch KX38_WINEPREFIX=/tmp/kx38-$arch-$(printf '%s' "$1" | md5sum | cut -c1-8)"
}
echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for plan in 100000 1000000; do
  for i in $(seq 1 "$runs"); do
    for build in build-win build-win32; do
      dir="$work/$build-$plan"
      rm -rf "$dir"
      mkdir -p "$dir"
      cp "$work/plan$plan.txt" "$dir/JWC_TEMP.TXT"
      printf '\xEF\xBB\xBF50\r\n50\r\n0\r\n0\r\n0\r\n0.1\r\n0\r\n0\r\n' >"$dir/kx38.dat"
      start=$(date +%s.%N)
      out=$(env $(prefix_env "$root/$build") /usr/bin/time -f 'maxrss %M kB' \
        "$root/scripts/wine-run.sh" "$root/$build/app/kx38_headless.exe" --measure "Z:$dir" 2>&1 |
        tr -d '\r' | grep -E 'run |maxrss' | tr '\n' ' ')
      end=$(date +%s.%N)
      printf '%-11s plan %-7s #%d  %s with Wine %.2f s, answer %s bytes %s\n' "$build" "$plan" "$i" \
        "$out" "$(awk "BEGIN { print $end - $start }")" "$(stat -c %s "$dir/JWC_TEMP.TXT")" \
        "$(md5sum <"$dir/JWC_TEMP.TXT" | cut -c1-12)"
    done
  done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
