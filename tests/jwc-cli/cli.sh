#!/usr/bin/env bash
# jwc as users run it, over files and pipes:
#   cli.sh native JWC REFERENCE DIFFGEN WORK
#   cli.sh wine JWC_EXE NATIVE_JWC REFERENCE DIFFGEN WORK
# - the round trip over generated drawings, the fuzz corpus and the reader
#   fixtures: `jwc read` then `jwc write` gives what jwc_reference (load,
#   re-emit, save on the library) gives, with and without --polylines;
# - binary pipes both ways, Japanese and long paths;
# - under Wine: the exe's JSON and answers are the native build's bytes, its
#   messages Japanese under code page 932 and English otherwise.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
mode=$1
shift
if [ "$mode" = wine ]; then
  exe=$1 native=$2 reference=$3 diffgen=$4 work=$5
  count=6     # Wine starts slowly: a sample
  sample=4
else
  exe=$1 native=$1 reference=$2 diffgen=$3 work=$4
  count=40
  sample=100000
fi
fail() { echo "FAIL: $*" >&2; exit 1; }

# The path as the program under test takes it.
arg() {
  if [ "$mode" = wine ]; then
    local p=$1
    echo "Z:${p//\//\\}"
  else
    echo "$1"
  fi
}
jwc() {
  if [ "$mode" = wine ]; then
    "$root/scripts/wine-run.sh" "$exe" "$@"
  else
    "$exe" "$@"
  fi
}

rm -rf "$work"
mkdir -p "$work/gen"
"$diffgen" "$work/gen" "$count" 39 >/dev/null
files=()
for d in "$work"/gen/*/; do files+=("$d/JWC_TEMP.TXT"); done
n=0
for f in "$root"/fuzz/corpus/transfer/* "$root"/tests/fixtures/reader/*; do
  [ $n -lt $sample ] || break
  files+=("$f")
  n=$((n + 1))
done

checked=0
for f in "${files[@]}"; do
  jwc read "$(arg "$f")" -o "$(arg "$work/drawing.json")" || fail "jwc read $f"
  if [ "$mode" = wine ]; then
    "$native" read "$f" -o "$work/native.json"
    cmp -s "$work/drawing.json" "$work/native.json" || fail "the exe's JSON of $f is not the native one"
  fi
  for polylines in "" --polylines; do
    "$reference" "$f" "$work/expected.txt" $polylines || fail "jwc_reference $f"
    jwc write "$(arg "$work/drawing.json")" -o "$(arg "$work/answer.txt")" $polylines ||
      fail "jwc write $f $polylines"
    cmp -s "$work/answer.txt" "$work/expected.txt" || fail "round trip of $f $polylines"
  done
  checked=$((checked + 1))
done
echo "round trip: $checked files"

# Pipes: the JSON out and the answer out byte for byte, CR LF untouched.
f=${files[0]}
jwc read "$(arg "$f")" | cat >"$work/piped.json"
jwc read "$(arg "$f")" -o "$(arg "$work/drawing.json")"
cmp -s "$work/piped.json" "$work/drawing.json" || fail "jwc read to a pipe differs from -o"
"$reference" "$f" "$work/expected.txt"
cat "$work/drawing.json" | jwc write - | cat >"$work/piped.txt"
cmp -s "$work/piped.txt" "$work/expected.txt" || fail "jwc write from and to a pipe differs"
echo "pipes: binary both ways"

# Japanese names, and a folder deeper than MAX_PATH.
ja="$work/図面 フォルダ"
deep="$work"
# Beyond MAX_PATH (260) in UTF-16 units, as Windows counts them.
for i in 1 2 3 4 5 6 7; do deep="$deep/深い階層-a-folder-deep-enough-for-a-long-path-$i"; done
for dir in "$ja" "$deep"; do
  mkdir -p "$dir"
  cp "$f" "$dir/JWC_TEMP.TXT"
  jwc read "$(arg "$dir/JWC_TEMP.TXT")" -o "$(arg "$dir/図面.json")" || fail "read in $dir"
  jwc write "$(arg "$dir/図面.json")" -o "$(arg "$dir/JWC_TEMP.TXT")" || fail "write in $dir"
  cmp -s "$dir/JWC_TEMP.TXT" "$work/expected.txt" || fail "the answer in $dir"
done
units=$(printf '%s' "$deep/図面.json" | iconv -f UTF-8 -t UTF-16LE | wc -c)
[ $((units / 2)) -gt 260 ] || fail "the deep path is only $((units / 2)) units long"
echo "paths: Japanese, and $((units / 2)) UTF-16 units long"

# A bad input: one line, exit status 2, in the user's language.
printf '{"format":"jwc","version":1,"entities":[{"kind":"lin"}]}' >"$work/bad.json"
cp "$work/expected.txt" "$work/kept.txt"
set +e
jwc write "$(arg "$work/bad.json")" -o "$(arg "$work/kept.txt")" 2>"$work/err.txt"
status=$?
set -e
[ $status = 2 ] || fail "bad input: exit status $status"
cmp -s "$work/kept.txt" "$work/expected.txt" || fail "bad input changed the target"
if [ "$mode" = wine ]; then
  # Code page 932 (wine-run.sh's Japanese locale): the message is Japanese, in CP932.
  iconv -f CP932 -t UTF-8 "$work/err.txt" | grep -q '/entities/0/kind: 不明な種類 "lin" です' ||
    fail "no Japanese message: $(cat "$work/err.txt")"
  WINEPREFIX=${KX38_WINEPREFIX:-/tmp/kx38-wineprefix-$(id -u)} WINEDEBUG=-all LANG=en_US.UTF-8 \
    LC_ALL=en_US.UTF-8 wine "$exe" write "$(arg "$work/bad.json")" 2>"$work/err.txt" || true
  grep -q 'at /entities/0/kind: an unknown kind "lin"' "$work/err.txt" ||
    fail "no English message: $(cat "$work/err.txt")"
else
  grep -q 'at /entities/0/kind: an unknown kind "lin"' "$work/err.txt" ||
    fail "message: $(cat "$work/err.txt")"
fi
echo "bad input: one line, status 2, target kept"
echo "PASS: jwc $mode"
