#!/usr/bin/env bash
# The midpoints example as Jw_cad runs it: JWC_TEMP.TXT beside the batch file,
# `cmd /c midpoints.bat`, the answer read when the batch has ended.
#   example-midpoints.sh CONSUMER_BUILD RUNDIR
set -euo pipefail
build=$1
run=$2
source "$run/env" 2>/dev/null  # bash itself warns about the private locale
fail() { echo "FAIL: $*" >&2; exit 1; }

dir="$run/cases/example_midpoints"
rm -rf "$dir"
mkdir -p "$dir"
cp "$build/midpoints/midpoints.exe" "$build/midpoints/midpoints.bat" "$dir/"
iconv -f CP932 -t UTF-8 "$dir/midpoints.bat" | grep -q '^REM #hc 中点に点を作図する線分を範囲選択して下さい'$'\r''$' ||
  fail "the batch file lost its directives or its encoding"

# Segments as Jw_cad writes them (CP932, CR LF), the current layer group 1 and
# layer 3 first; a dimension-attribute segment gets no point.
printf '%s\r\n' 'hk 0' 'lg1' 'ly3' 'lc2' ' 0 0 10 0' 'ly4' ' 2 2 4 8' 'z3' ' 0 0 100 100' \
  >"$dir/JWC_TEMP.TXT"
# A fresh wineserver: a test that closed its window with a key press leaves
# that key down in the server's key state (the release reaches no window),
# and a held Escape would abort the run.
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
wineserver -p </dev/null >/dev/null 2>&1
(cd "$dir" && exec timeout 60 wine cmd /c midpoints.bat) </dev/null >"$dir/wine.log" 2>&1 ||
  { cat "$dir/wine.log"; fail "cmd /c midpoints.bat did not end normally"; }
# Echo is off before the directives: cmd printed none of the batch's lines.
! LC_ALL=C grep -aiq 'rem ' "$dir/wine.log" || { cat "$dir/wine.log"; fail "cmd printed lines of midpoints.bat"; }
expected=$(printf '%s\r\n' 'lg1' 'ly3' 'pt 5 0' 'pt 3 5' | od -c)
[ "$(od -c <"$dir/JWC_TEMP.TXT")" = "$expected" ] || {
  cat -A "$dir/JWC_TEMP.TXT"
  fail "the answer is not the midpoints"
}
echo "PASS: example_midpoints"
