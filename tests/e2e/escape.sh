#!/usr/bin/env bash
# Escape during a long run (a grid whose every line is there eight times
# over, one unit longer each time, so that no segment is a copy the scan
# would leave out): one real key press, as short as a user's, stops the run; Alt+F4,
# which closes the window, does the same. The transfer file stays byte for
# byte as it was, no temporary file is left, the settings are written, the
# message says that the run was stopped and the drawing not changed, and the
# window closes.
# The session ending meanwhile (wineboot --end-session) stops it too: the
# process ends then, with the transfer file as it was and no temporary file,
# and it ends itself while it handles the end of the session, never leaving
# the system to end it: nothing of it may run once it has answered, as Wine
# then ends it at once and a thread of it still ending crashes that end.
#   escape.sh KX38_EXE INSPECT_EXE RUNDIR [KEY]   (KEY: Escape, alt+F4 or end-session)
set -euo pipefail
exe=$1
inspect_exe=$2
run=$3
key=${4:-Escape}
source "$run/env" 2>/dev/null  # bash itself warns about the private locale

source "$(dirname "$0")/app-control.sh"
dir="$run/escape"
rm -rf "$dir"
mkdir -p "$dir"
cp "$exe" "$dir/kx38.exe"
app_pid=""
cleanup() { end_if_running "$app_pid"; }
trap cleanup EXIT

n=${KX38_ESCAPE_GRID:-600}
copies=${KX38_ESCAPE_COPIES:-8}
awk -v n="$n" -v c="$copies" 'BEGIN {
  printf "hk 0\r\nhs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\r\nlg0\r\nly0\r\n"
  for (k = 0; k < c; k++) for (y = 1; y <= n; y++) printf " 0 %d %d %d\r\n", y, n + 1 + k, y
  for (k = 0; k < c; k++) for (x = 1; x <= n; x++) printf " %d 0 %d %d\r\n", x, x, n + 1 + k
}' >"$dir/JWC_TEMP.TXT"
cp "$dir/JWC_TEMP.TXT" "$run/escape.orig-temp"
printf '%s\r\n' 50 50 0 0 0 1 0 0 >"$dir/kx38.dat"

(cd "$dir" && exec wine "$dir/kx38.exe") </dev/null >"$run/escape.wine.log" 2>&1 &
app_pid=$!
wait_dialog
touch "$run/escape.before-ok"
sleep 1.1  # the settings file, if written, is then newer by the clock's second
xdotool key --delay 80 Tab Tab Return  # Enter in the width box: OK
# The key goes in once the status line shows the scan at work.
scanning=""
for _ in $(seq 1 100); do
  kill -0 "$app_pid" 2>/dev/null || fail "the run ended before $key: too short to stop"
  if wine "$inspect_exe" dialog </dev/null 2>/dev/null | grep -q '交点計算中'; then
    scanning=yes
    break
  fi
  sleep 0.1
done
[ -n "$scanning" ] || fail "the status line never showed the scan"
[ "$(wine "$inspect_exe" message </dev/null 2>/dev/null | tr -d '\r')" = "" ] ||
  fail "a message came before Escape"
pressed=$(date +%s%N)
if [ "$key" = end-session ]; then
  # wineboot's own trace says when it had to end a process that had answered.
  WINEDEBUG=-all,trace+wineboot wine wineboot --end-session </dev/null >"$run/escape.wineboot.log" 2>&1 ||
    fail "the session did not end"
  wait_exit
  ! grep -q 'terminating process' "$run/escape.wineboot.log" ||
    fail "kx38 still ran after it had answered the end of the session"
  cmp -s "$dir/JWC_TEMP.TXT" "$run/escape.orig-temp" || fail "the transfer file changed"
  left=$(find "$dir" -maxdepth 1 -name 'kx38tmp*.tmp')
  [ -z "$left" ] || fail "a temporary file was left: $left"
  echo "PASS: end of session"
  exit 0
fi
xdotool key "$key"
text=""
for _ in $(seq 1 100); do
  text=$(wine "$inspect_exe" message </dev/null 2>/dev/null | tr -d '\r' || true)
  [ -n "$text" ] && break
  kill -0 "$app_pid" 2>/dev/null || fail "kx38 ended without a message"
  sleep 0.1
done
told=$(( ($(date +%s%N) - pressed) / 1000000 ))
[ -n "$text" ] || fail "no message appeared after $key"
printf '%s\n(%d ms after %s, with the look-ups of the message)\n' "$text" "$told" "$key"
grep -q '中止しました' <<<"$text" || fail "the message does not say the run was stopped"
grep -q '図面は変更されていません' <<<"$text" || fail "the message does not say the drawing is unchanged"
xdotool key Return
wait_exit
cmp -s "$dir/JWC_TEMP.TXT" "$run/escape.orig-temp" || fail "the transfer file changed"
left=$(find "$dir" -maxdepth 1 -name 'kx38tmp*.tmp')
[ -z "$left" ] || fail "a temporary file was left: $left"
[ "$dir/kx38.dat" -nt "$run/escape.before-ok" ] || fail "the settings were not saved"
echo "PASS: escape"
