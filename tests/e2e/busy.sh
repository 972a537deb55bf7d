#!/usr/bin/env bash
# A long run (a grid whose every line is there eight times over, so that
# tens of millions of crossings meet on 360,000 points): while kx38 works,
# another program's WM_NULL must be answered within a second, again and
# again, and the answer must be exactly the grid's circles.
#   busy.sh KX38_EXE PROBE_EXE RUNDIR
set -euo pipefail
exe=$1
probe_exe=$2
run=$3
source "$run/env" 2>/dev/null  # bash itself warns about the private locale

source "$(dirname "$0")/app-control.sh"
dir="$run/busy"
rm -rf "$dir"
mkdir -p "$dir"
cp "$exe" "$dir/kx38.exe"
app_pid=""
probe_pid=""
cleanup() {
  end_if_running "$app_pid"
  end_if_running "$probe_pid"
}
trap cleanup EXIT

n=${KX38_BUSY_GRID:-600}
copies=${KX38_BUSY_COPIES:-8}
# N horizontal segments y = 1..N and N vertical ones x = 1..N, each written
# `copies` times, one unit longer each time: no segment is a copy of another,
# which the scan would leave out, so every crossing is found; the crossings
# are exact integers.
awk -v n="$n" -v c="$copies" 'BEGIN {
  printf "hk 0\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\n"
  for (k = 0; k < c; k++) for (y = 1; y <= n; y++) printf " 0 %d %d %d\r\n", y, n + 1 + k, y
  for (k = 0; k < c; k++) for (x = 1; x <= n; x++) printf " %d 0 %d %d\r\n", x, x, n + 1 + k
}' >"$dir/JWC_TEMP.TXT"
# Radius 1, nothing else: one circle per point, first met row by row.
printf '%s\r\n' 50 50 0 0 0 1 0 0 >"$dir/kx38.dat"
awk -v n="$n" 'BEGIN {
  printf "lg0\r\nly0\r\nlc1\r\nlt1\r\n"
  for (y = 1; y <= n; y++) for (x = 1; x <= n; x++) printf "ci %d %d 1\r\n", x, y
}' >"$dir/expected.txt"

(cd "$dir" && exec wine "$dir/kx38.exe") </dev/null >"$dir/wine.log" 2>&1 &
app_pid=$!
wait_dialog
(exec wine "$probe_exe") </dev/null >"$dir/probes.txt" 2>/dev/null &
probe_pid=$!
sleep 1  # the probe finds the window and starts asking
xdotool key --delay 80 Tab Tab Return  # Enter in the width box: OK
for _ in $(seq 1 600); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.2; done
kill -0 "$app_pid" 2>/dev/null && fail "kx38 did not end within two minutes"
wait_exit
wait "$probe_pid" || fail "the probe found no dialog"
probe_pid=""

tr -d '\r' <"$dir/probes.txt" >"$dir/probes.log"
# Probes made while the crossings were computed or the answer written.
working=$(grep -cE ' (線分データ参照中です|線分データ交点計算中|ファイル生成中です)' "$dir/probes.log" || true)
echo "$(wc -l <"$dir/probes.log") probes, $working of them while kx38 worked"
slow=$(awk '$1 != "ok" || $2 >= 1000' "$dir/probes.log")
[ -z "$slow" ] || fail "the window did not answer within a second: $slow"
[ "$working" -ge 3 ] || fail "too few probes during the run to judge: $(cat "$dir/probes.log")"
cmp -s "$dir/JWC_TEMP.TXT" "$dir/expected.txt" || {
  head -c 300 "$dir/JWC_TEMP.TXT"
  fail "the answer differs from the grid's circles"
}
echo "PASS: busy"
