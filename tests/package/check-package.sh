#!/usr/bin/env bash
# Unpacks the user package and checks what Jw_cad and Notepad will read: the
# files, the batch file's bytes (CP932, CR LF, directives in order, each within
# the 10 bytes the host reads) and the README's encoding.
set -euo pipefail
zip=$1
exe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

unzip -q "$zip" -d "$work"
dir="$work/kx38"
for f in kx38.exe kx38.bat README.txt; do
  [ -f "$dir/$f" ] || fail "$f missing from the package"
done
[ "$(ls "$dir" | wc -l)" -eq 3 ] || fail "unexpected files: $(ls "$dir")"
cmp -s "$dir/kx38.exe" "$exe" || fail "kx38.exe differs from the built one"

check_cp932_crlf() {  # file
  local f=$1
  iconv -f CP932 -t UTF-8 "$f" >/dev/null 2>&1 || fail "$f is not CP932"
  # Every LF is preceded by CR, and the file ends with CR LF.
  [ "$(tr -cd '\n' <"$f" | wc -c)" -eq "$(grep -c $'\r$' "$f")" ] || fail "$f has bare LF line ends"
  [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' \n')" = "0d0a" ] || fail "$f does not end with CR LF"
  # Non-ASCII text must really be there in CP932 (a UTF-8 file would fail above or differ here).
  ! LC_ALL=C grep -q $'\xe3' "$f" || fail "$f still holds UTF-8 bytes"
}
check_cp932_crlf "$dir/kx38.bat"
check_cp932_crlf "$dir/README.txt"

bat=$(iconv -f CP932 -t UTF-8 "$dir/kx38.bat" | tr -d '\r')
first=$(echo "$bat" | head -n 1)
case "$first" in
  *REM*線分交点に円を作図*) ;;
  *) fail "first line is not the Japanese description: $first" ;;
esac

# Directives in order, each recognisable within the first 10 bytes of its line.
expected=("REM #jww" "REM #cd" "REM #zw" "REM #h1" "REM #hc" "REM #e")
mapfile -t directives < <(LC_ALL=C grep -a '^REM #' "$dir/kx38.bat" | tr -d '\r')
[ "${#directives[@]}" -eq "${#expected[@]}" ] || fail "directives: ${directives[*]}"
for i in "${!expected[@]}"; do
  head10=$(printf '%s' "${directives[$i]}" | head -c 10)
  case "$head10" in
    "${expected[$i]}"*) ;;
    *) fail "directive $i is '${directives[$i]}', expected ${expected[$i]}" ;;
  esac
  [ "$(printf '%s' "${expected[$i]}" | wc -c)" -le 10 ] || fail "${expected[$i]} longer than 10 bytes"
done
# The prompt of #hc sits on the #hc line itself, and #hc follows #h1 directly.
echo "$bat" | grep -A1 '^REM #h1' | tail -n 1 | grep -q '^REM #hc .' || fail "#hc must follow #h1 with a prompt"
# The exe runs to its end before the host reads the file back.
echo "$bat" | grep -Eiq '^(start "" /w|start /w|call )?.*kx38\.exe' || fail "no call of kx38.exe"
echo "$bat" | grep -Eiq 'start "" /w|^"?%~dp0kx38\.exe|^kx38\.exe' || fail "kx38.exe is not run synchronously"
echo "package ok"
