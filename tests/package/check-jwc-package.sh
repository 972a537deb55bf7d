#!/usr/bin/env bash
# Unpacks the package for tool writers and checks what Windows, Notepad, the
# host and a user checking the download will read: the files, jwc.exe as
# built, the README's sections (CP932, CR LF), the batch files of the
# examples (CP932, CR LF, and clean by jwc check itself), the scripts (ASCII,
# CR LF), the schema, the licence, and the checksums beside the zip.
#   check-jwc-package.sh JWC_ZIP JWC_EXE VERSION NATIVE_JWC
set -euo pipefail
zip=$1
exe=$2
version=$3
native=$4
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

[ "$(basename "$zip")" = "jwc-$version.zip" ] || fail "the zip is named $(basename "$zip"), not for $version"
unzip -q "$zip" -d "$work"
dir="$work/jwc"
[ "$(ls -A "$work")" = jwc ] || fail "the zip holds more than the folder jwc: $(ls -A "$work")"
examples=(lengths-js.bat lengths-ps.bat lengths.js lengths.ps1 midpoints-py.bat midpoints-rb.bat
  midpoints.py midpoints.rb)
[ "$(ls -A "$dir" | sort | tr '\n' ' ')" = "LICENSE.txt README.txt examples jwc.exe jwc.schema.json " ] ||
  fail "unexpected files: $(ls -A "$dir")"
[ "$(ls -A "$dir/examples" | sort | tr '\n' ' ')" = "${examples[*]} " ] ||
  fail "unexpected examples: $(ls -A "$dir/examples")"
cmp -s "$dir/jwc.exe" "$exe" || fail "jwc.exe differs from the built one"
cmp -s "$dir/jwc.schema.json" "$root/tools/jwc/jwc.schema.json" || fail "the schema is not the tool's"

decode() { iconv -f CP932 -t UTF-8 "$1" 2>/dev/null | tr -d '\r'; }
check_crlf() {  # file: every line ends in CR LF, the last one too; no mark
  local f=$1
  [ "$(head -c 3 "$f" | od -An -tx1 | tr -d ' \n')" != efbbbf ] || fail "$f starts with a UTF-8 mark"
  [ "$(tr -cd '\n' <"$f" | wc -c)" -eq "$(grep -c $'\r$' "$f")" ] || fail "$f has bare LF line ends"
  [ "$(tr -cd '\r' <"$f" | wc -c)" -eq "$(tr -cd '\n' <"$f" | wc -c)" ] || fail "$f has a CR without LF"
  [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' \n')" = "0d0a" ] || fail "$f does not end with CR LF"
}
for f in "$dir"/README.txt "$dir"/LICENSE.txt "$dir"/examples/*.bat; do
  iconv -f CP932 -t UTF-8 "$f" >/dev/null 2>&1 || fail "${f#"$dir"/} is not CP932"
  check_crlf "$f"
done
for f in "$dir"/examples/*.py "$dir"/examples/*.rb "$dir"/examples/*.js "$dir"/examples/*.ps1; do
  LC_ALL=C grep -q $'[^\t\r -~]' "$f" && fail "${f#"$dir"/} is not plain ASCII"
  check_crlf "$f"
done
diff <(decode "$dir/LICENSE.txt") "$root/LICENSE" >/dev/null || fail "LICENSE.txt is not the text of LICENSE"

# The batch files: what jwc check says of them is what the host will do.
for f in "$dir"/examples/*.bat; do
  "$native" check --bat "$f" >"$work/check.out" || fail "jwc check finds mistakes in $(basename "$f"): $(cat "$work/check.out")"
  bat=$(decode "$f")
  echo "$bat" | grep -q '^REM #hc ..*' || fail "$(basename "$f") has no prompt"
  echo "$bat" | grep -q '"%~dp0\.\.\\jwc\.exe" ' || fail "$(basename "$f") does not run the jwc.exe above it"
  script=$(echo "$bat" | grep -o '%~dp0[a-z]*\.\(py\|rb\|js\|ps1\)' | head -n 1 | sed 's/%~dp0//')
  [ -f "$dir/examples/$script" ] || fail "$(basename "$f") runs $script, which is not in the package"
done

# The README: its sections in order, the version, and one line per file.
readme=$(decode "$dir/README.txt")
sections=(バージョン 動作環境 ファイル構成 インストール 使い方 例 ご注意 困ったとき アンインストール
  著作権・免責 履歴)
mapfile -t found < <(echo "$readme" | sed -n 's/^■ //p')
[ "${found[*]}" = "${sections[*]}" ] || fail "README sections: ${found[*]}; expected: ${sections[*]}"
section() { echo "$readme" | awk -v h="■ $1" '$0 == h { on = 1; next } /^■ / { on = 0 } on'; }
[ "$(section バージョン | sed '/^$/d')" = "  $version" ] || fail "the README's version is not $version"
section 履歴 | grep -qx "  $version" || fail "the history has no entry for $version"
listed=$(section ファイル構成 | sed -n 's/^  \([A-Za-z0-9_.-]*\)  .*/\1/p' | sort | tr '\n' ' ')
[ "$listed" = "LICENSE.txt README.txt examples jwc.exe jwc.schema.json " ] || fail "ファイル構成 lists: $listed"
for bat in "$dir"/examples/*.bat; do
  section 例 | grep -q "^    $(basename "$bat")  " || fail "例 does not name $(basename "$bat")"
done
for command in read write check info table render schema; do
  section 使い方 | grep -q "^    jwc $command" || fail "使い方 does not show jwc $command"
done
section 著作権・免責 | grep -qF 'Copyright (c) 2027 the kx38 authors' || fail "no copyright line"
section インストール | grep -qF "certutil -hashfile jwc-$version.zip SHA256" || fail "no checksum of the zip"

# The checksums beside the zip cover both zips and the exe in each.
sums="$(dirname "$zip")/SHA256SUMS.txt"
[ -f "$sums" ] || fail "no SHA256SUMS.txt beside the zip"
grep -qx "[0-9a-f]\{64\}  jwc-$version.zip" "$sums" || fail "SHA256SUMS.txt lacks the jwc zip"
grep -qx "[0-9a-f]\{64\}  jwc/jwc.exe" "$sums" || fail "SHA256SUMS.txt lacks jwc/jwc.exe"
cp "$zip" "$work/"
grep 'jwc' "$sums" >"$work/jwc-sums"
(cd "$work" && sha256sum --strict --quiet -c jwc-sums) || fail "the checksums do not match"
echo "jwc package ok"
