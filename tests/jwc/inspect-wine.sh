#!/usr/bin/env bash
# jwc check, info, table and render as the 32-bit exe runs them under Wine,
# in a folder with a Japanese name: the same bytes as the native build, the
# same exit statuses, and text for a reader in the ANSI code page (932 here)
# with CR LF, the reasons in Japanese.
#   inspect-wine.sh JWC_EXE NATIVE_JWC WORK
set -euo pipefail
exe=$1
native=$2
work=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }
wjwc() { "$root/scripts/wine-run.sh" "$exe" "$@"; }

rm -rf "$work"
dir="$work/図面 フォルダ"
mkdir -p "$dir"
cp "$root/sample/JWC_TEMP.TXT" "$dir/JWC_TEMP.TXT"
printf 'hq\r\nlg12\r\nci 0 0 0\nxx 1\r\nch 0 0 1 0 \x93\x5F\r\n' >"$dir/壊れた.txt"
printf 'REM #cd\r\nstart "" "%%~dp0a.exe"\r\n' >"$dir/外部変形.bat"
cd "$work"
win() { printf '%s' "$1" | sed 's|/|\\|g'; }  # a relative path as Windows writes it

# Bytes: JSON, tables in both encodings, the picture; to a file and to a pipe.
for args in "info|--json" "table|" "table|--tsv --cp932" "render|--size 300"; do
  IFS='|' read -r command options <<<"$args"
  # shellcheck disable=SC2086
  "$native" "$command" "図面 フォルダ/JWC_TEMP.TXT" $options -o "$work/native.out" 2>/dev/null ||
    "$native" "$command" "図面 フォルダ/JWC_TEMP.TXT" $options >"$work/native.out"
  # shellcheck disable=SC2086
  wjwc "$command" "$(win "図面 フォルダ/JWC_TEMP.TXT")" $options | cat >"$work/exe.out"
  cmp -s "$work/exe.out" "$work/native.out" || fail "jwc $command $options: the exe's bytes differ"
done
wjwc table "$(win "図面 フォルダ/JWC_TEMP.TXT")" -o "$(win "図面 フォルダ/図形.csv")"
"$native" table "図面 フォルダ/JWC_TEMP.TXT" >"$work/native.csv"
cmp -s "$dir/図形.csv" "$work/native.csv" || fail "jwc table -o in a Japanese folder differs"

# Text for a reader: CP932 with CR LF, what the native build says in UTF-8.
wjwc info "$(win "図面 フォルダ/JWC_TEMP.TXT")" | cat >"$work/exe.txt"
"$native" info "図面 フォルダ/JWC_TEMP.TXT" >"$work/native.txt"
[ "$(tr -cd '\r' <"$work/exe.txt" | wc -c)" -eq "$(wc -l <"$work/native.txt")" ] ||
  fail "jwc info's lines do not end in CR LF"
iconv -f CP932 -t UTF-8 "$work/exe.txt" | tr -d '\r' | cmp -s - "$work/native.txt" ||
  fail "jwc info's text is not the native one in CP932"

# check: exit status 1 with the reasons in Japanese at their lines, 0 when clean, 2 when
# the file cannot be read.
set +e
wjwc check "$(win "図面 フォルダ/壊れた.txt")" --bat "$(win "図面 フォルダ/外部変形.bat")" | cat >"$work/exe.txt"
status=${PIPESTATUS[0]}
LANG=ja_JP.UTF-8 LC_ALL= "$native" check "図面 フォルダ/壊れた.txt" --bat "図面 フォルダ/外部変形.bat" >"$work/native.txt"
native_status=$?
set -e
[ "$status" = 1 ] && [ "$native_status" = 1 ] || fail "check of broken files: exit status $status, native $native_status"
iconv -f CP932 -t UTF-8 "$work/exe.txt" | tr -d '\r' | sed 's|\\|/|g' | cmp -s - "$work/native.txt" ||
  fail "check's report differs: $(iconv -f CP932 -t UTF-8 "$work/exe.txt")"
grep -q '壊れた.txt:1: 答えが、Jw_cad の書いたファイルのまま hq で始まっています' "$work/native.txt" || fail "no Japanese reason: $(cat "$work/native.txt")"
grep -q '外部変形.bat: REM #jww がありません' "$work/native.txt" || fail "no Japanese reason for the batch file"
printf 'lg0\r\nly1\r\nci 0 0 5\r\n' >"$dir/答え.txt"
wjwc check "$(win "図面 フォルダ/答え.txt")" >/dev/null || fail "a good answer does not check clean under Wine"
set +e
wjwc check "$(win "図面 フォルダ/ない.txt")" >/dev/null 2>&1
status=$?
set -e
[ "$status" = 2 ] || fail "check of a missing file: exit status $status"
echo "PASS: jwc check, info, table and render under Wine"
