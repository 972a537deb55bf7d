#!/usr/bin/env bash
# One answer from every build: runs the same inputs through two or more
# builds of kx38_headless and compares, byte for byte, what each leaves in
# every case folder: the answer (JWC_TEMP.TXT), the settings (kx38.dat), the
# drawing read and written back out (JWC_ECHO.TXT), and the line it prints.
#
#   compare.sh [--sample] WORKDIR DIFFGEN RUNNER RUNNER...
#
# The first runner is the reference. A runner whose name ends in .exe runs
# under Wine through scripts/wine-run.sh, in the prefix its build's tests use
# (/tmp/kx38-win64-KEY or, under 32-bit Wine, /tmp/kx38-win32-KEY; KEY from
# the build folder). DIFFGEN is the
# native kx38_diffgen. The inputs: the fuzz corpora, the reader fixtures, a
# few hostile files made here, the sample drawing, a building plan, and
# generated drawings (400 and a plan of 30,000 segments; with --sample 40 and
# 3,000, and every eighth number of the number corpus).
# Exit status 0 when every build wrote the same bytes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
sample=0
if [ "${1:-}" = "--sample" ]; then sample=1; shift; fi
if [ $# -lt 4 ]; then
  echo "usage: compare.sh [--sample] WORKDIR DIFFGEN RUNNER RUNNER..." >&2
  exit 64
fi
work=$1
diffgen=$2
shift 2
runners=("$@")

rm -rf "$work"
inputs="$work/inputs"
mkdir -p "$inputs"

crlf() { printf '%s\r\n' "$@"; }
settings() { printf '\xEF\xBB\xBF'; crlf "$@"; }  # eight values, as the program writes them
default_settings() { settings 120 80 3 1 25 2.5 1 0; }
case_dir() { mkdir -p "$inputs/$1" && echo "$inputs/$1"; }

# Transfer files of the fuzz corpus and the reader's fixtures, with usable settings.
for f in "$root"/fuzz/corpus/transfer/* "$root"/tests/fixtures/reader/*; do
  d=$(case_dir "file-$(basename "$(dirname "$f")")-$(basename "$f")")
  cp "$f" "$d/JWC_TEMP.TXT"
  default_settings >"$d/kx38.dat"
done
# Settings files of the fuzz corpus beside the sample drawing.
for f in "$root"/fuzz/corpus/settings/*; do
  d=$(case_dir "dat-$(basename "$f")")
  cp "$root/sample/JWC_TEMP.TXT" "$d/JWC_TEMP.TXT"
  cp "$f" "$d/kx38.dat"
done
# Number texts of the fuzz corpus as radii: read, checked, scaled, written.
n=0
for f in "$root"/fuzz/corpus/numbers/*; do
  n=$((n + 1))
  if [ "$sample" -eq 1 ] && [ $((n % 8)) -ne 0 ]; then continue; fi
  d=$(case_dir "number-$(basename "$f")")
  crlf "hs 0.5 2 1 1 1 1 1 1 1 1 1 1 1 1 1 1" "lg0" "0 0 10 10" "0 10 10 0" >"$d/JWC_TEMP.TXT"
  { settings 10 10 2 2 13; head -c 200 "$f" | tr -d '\r\n'; printf '\r\n'
    head -c 200 "$f" | tr -d '\r\n'; printf '\r\n0\r\n'; } >"$d/kx38.dat"
done
# Hostile files: long lines, many fields, NUL bytes, garbage, broken UTF-8 and UTF-16.
hostile() {
  local d
  d=$(case_dir "hostile-$1")
  cat >"$d/JWC_TEMP.TXT"
  default_settings >"$d/kx38.dat"
}
{ crlf "lg0" "0 0 10 10" "0 10 10 0"; head -c 1000000 /dev/zero | tr '\0' 'x'; crlf ""; } | hostile long-line
{ for i in $(seq 1 1000); do printf ' %d' "$i"; done; crlf ""; crlf "0 0 10 10" "0 10 10 0"; } | hostile many-fields
{ crlf "0 0 10 10"; printf '0 10\0 10 0\r\nch 0 0 1 0 "a\0b\r\n'; } | hostile nul-bytes
{ for i in $(seq 0 255); do printf "\\x$(printf %02x "$i")"; done; crlf "" "0 0 10 10" "0 10 10 0"; } | hostile every-byte
{ printf '\xEF\xBB\xBF'; crlf "0 0 10 10" "0 10 10 0"; printf 'ch 0 0 1 0 "\xC0\xAF \xE3\x81 \xF4\x90\x80\x80 \xED\xA0\x80\r\n'; } | hostile bad-utf8
{ printf '\xFF\xFE0\x00 \x000\x00 \x001\x000\x00\r\x00\n\x00c\x00h\x00 \x000\x00 \x000\x00 \x001\x00 \x000\x00 \x00"\x00\x00\xD8\x00\xDC\x00\xDC\x00\xD8\x0d'; } | hostile odd-utf16
{ crlf "hs 1e400 -0 1E-320 1 1 1 1 1 1 1 1 1 1 1 1 1" "-1e300 -1e300 1e300 1e300" "-1e300 1e300 1e300 -1e300" "0 0 10 10" "0 10 10 0"; } | hostile huge-numbers

# Generated drawings, the sample drawing and a building plan (computed crossings).
"$diffgen" "$inputs" "$([ "$sample" -eq 1 ] && echo 40 || echo 400)"
d=$(case_dir sample)
cp "$root/sample/JWC_TEMP.TXT" "$d/JWC_TEMP.TXT"
default_settings >"$d/kx38.dat"
d=$(case_dir plan)
"$diffgen" --plan "$([ "$sample" -eq 1 ] && echo 3000 || echo 30000)" 5 "$d/JWC_TEMP.TXT"
settings 120 80 3 1 25 0.1 0.05 0 >"$d/kx38.dat"
cases=$(find "$inputs" -mindepth 1 -maxdepth 1 -type d | wc -l)

# Each build on its own copy.
for k in "${!runners[@]}"; do
  runner=${runners[$k]}
  out="$work/run-$k"
  cp -r "$inputs" "$out"
  if [[ $runner == *.exe ]]; then
    # The machine field of the PE header: 14c is i386.
    pe=$(od -An -tu4 -j60 -N4 "$runner" | tr -d ' ')
    machine=$(od -An -tx2 -j$((pe + 4)) -N2 "$runner" | tr -d ' ')
    (
      # The prefix its build's tests use.
      build=$(cd "$(dirname "$runner")/.." && pwd)
      export WINEARCH=win64
      [ "$machine" = 014c ] && WINEARCH=win32
      export KX38_WINEPREFIX=/tmp/kx38-$WINEARCH-$(printf '%s' "$build" | md5sum | cut -c1-8)
      "$root/scripts/wine-run.sh" "$runner" --each "Z:$out" </dev/null 2>"$out.stderr" |
        tr -d '\r' >"$out.lines" || true
    )
  else
    "$runner" --each "$out" </dev/null 2>"$out.stderr" >"$out.lines" || true
  fi
  if [ "$(wc -l <"$out.lines")" -ne "$cases" ]; then
    echo "$runner: $(wc -l <"$out.lines") of $cases cases ran"
    tail -n 5 "$out.stderr" "$out.lines"
    exit 1
  fi
done

# Byte for byte against the reference.
status=0
differences=0
for k in "${!runners[@]}"; do
  [ "$k" -eq 0 ] && continue
  if ! cmp -s "$work/run-0.lines" "$work/run-$k.lines"; then
    echo "printed lines differ: ${runners[0]} / ${runners[$k]}"
    diff "$work/run-0.lines" "$work/run-$k.lines" | head -n 20
    status=1
  fi
  for d in "$inputs"/*/; do
    c=$(basename "$d")
    for f in JWC_TEMP.TXT kx38.dat JWC_ECHO.TXT; do
      a="$work/run-0/$c/$f"
      b="$work/run-$k/$c/$f"
      if [ -e "$a" ] && [ -e "$b" ] && cmp -s "$a" "$b"; then continue; fi
      if [ ! -e "$a" ] && [ ! -e "$b" ]; then continue; fi
      differences=$((differences + 1))
      status=1
      echo "differs: $c/$f (${runners[0]} / ${runners[$k]})"
      if [ -e "$a" ] && [ -e "$b" ]; then
        cmp "$a" "$b" | head -n 1 || true
      else
        echo "  present in only one"
      fi
    done
  done
done
echo "$cases cases, ${#runners[@]} builds, $differences files differ"
exit $status
