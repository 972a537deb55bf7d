#!/usr/bin/env bash
# Unpacks the user package and checks what Jw_cad, Notepad and a user checking
# the download will read: the files, the batch file's bytes (CP932, CR LF,
# directives in order, each within the 10 bytes the host reads), the README's
# sections, the licence, the version everywhere it shows, and the checksums
# written beside the zip.
#   check-package.sh PACKAGE_ZIP KX38_EXE VERSION
set -euo pipefail
zip=$1
exe=$2
version=$3
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The version of the build is the one in the zip's name and in the exe.
[ "$(basename "$zip")" = "kx38-$version.zip" ] || fail "the zip is named $(basename "$zip"), not for $version"
for key in FileVersion ProductVersion; do
  got=$(strings -el "$exe" | grep -A1 -x "$key" | sed -n 2p)
  [ "$got" = "$version" ] || fail "the exe's $key is '$got', not $version"
done

unzip -q "$zip" -d "$work"
dir="$work/kx38"
files=(kx38.exe kx38.bat README.txt LICENSE.txt)
for f in "${files[@]}"; do
  [ -f "$dir/$f" ] || fail "$f missing from the package"
done
[ "$(ls -A "$work")" = kx38 ] || fail "the zip holds more than the folder kx38: $(ls -A "$work")"
[ "$(ls -A "$dir" | wc -l)" -eq "${#files[@]}" ] || fail "unexpected files: $(ls -A "$dir")"
cmp -s "$dir/kx38.exe" "$exe" || fail "kx38.exe differs from the built one"

# Decodes a packaged text as Windows reads it: CP932, CR LF, no byte-order
# mark. A file left in UTF-8 either fails to decode or decodes to other text,
# which the checks of its content below do not find.
decode() {  # file
  iconv -f CP932 -t UTF-8 "$1" 2>/dev/null | tr -d '\r'
}
check_cp932_crlf() {  # file
  local f=$1
  iconv -f CP932 -t UTF-8 "$f" >/dev/null 2>&1 || fail "$f is not CP932"
  [ "$(head -c 3 "$f" | od -An -tx1 | tr -d ' \n')" != efbbbf ] || fail "$f starts with a UTF-8 mark"
  # Every LF is preceded by CR, no CR stands alone, and the file ends with CR LF.
  [ "$(tr -cd '\n' <"$f" | wc -c)" -eq "$(grep -c $'\r$' "$f")" ] || fail "$f has bare LF line ends"
  [ "$(tr -cd '\r' <"$f" | wc -c)" -eq "$(tr -cd '\n' <"$f" | wc -c)" ] || fail "$f has a CR without LF"
  [ "$(tail -c 2 "$f" | od -An -tx1 | tr -d ' \n')" = "0d0a" ] || fail "$f does not end with CR LF"
}
for f in kx38.bat README.txt LICENSE.txt; do check_cp932_crlf "$dir/$f"; done

# --- The batch file.
bat=$(decode "$dir/kx38.bat")
first=$(echo "$bat" | head -n 1)
case "$first" in
  *REM*線分交点に円を作図*) ;;
  *) fail "first line is not the Japanese description: $first" ;;
esac

# Echo goes off on the line after the description, before any directive, so
# that cmd prints none of the lines that follow.
[ "$(echo "$bat" | sed -n 2p)" = "@echo off" ] || fail "the second line is not @echo off"
first_directive=$(echo "$bat" | grep -n '^REM #' | head -n 1 | cut -d: -f1)
[ "${first_directive:-0}" -gt 2 ] || fail "a directive comes before @echo off"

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
echo "$bat" | grep -A1 '^REM #h1' | tail -n 1 | grep -q '^REM #hc 交点に円を作図する線分を範囲選択して下さい$' ||
  fail "#hc must follow #h1 with its Japanese prompt"
# The exe is named on a line of its own, so cmd creates it directly and waits
# for it; start would go through the shell's open road. Delayed expansion is
# off before the path is used, so that a "!" in it survives.
[ "$(echo "$bat" | grep -ci 'kx38\.exe"\?$')" -eq 1 ] || fail "not one line that runs kx38.exe"
echo "$bat" | grep -qx '"%~dp0kx38\.exe"' || fail "kx38.exe is not run as \"%~dp0kx38.exe\""
! echo "$bat" | grep -Eiq '^[[:space:]@]*start[[:space:]]' || fail "the batch file still uses start"
guard=$(echo "$bat" | grep -nix 'setlocal DisableDelayedExpansion' | cut -d: -f1 | head -n 1 || true)
run=$(echo "$bat" | grep -nx '"%~dp0kx38\.exe"' | cut -d: -f1)
[ -n "$guard" ] && [ "$guard" -lt "$run" ] || fail "delayed expansion is not switched off before the exe runs"

# --- The licence: the root LICENSE, in ASCII.
LC_ALL=C grep -q $'[^\t\r -~]' "$dir/LICENSE.txt" && fail "LICENSE.txt is not plain ASCII"
diff <(decode "$dir/LICENSE.txt") "$root/LICENSE" >/dev/null || fail "LICENSE.txt is not the text of LICENSE"
grep -q '^MIT License$' "$root/LICENSE" || fail "LICENSE is not the MIT licence"
grep -q '^Copyright (c) 2027 the kx38 authors$' "$root/LICENSE" || fail "LICENSE lacks the copyright line"

# --- The README: its sections in order, and what each must tell.
readme=$(decode "$dir/README.txt")
sections=(バージョン 動作環境 ファイル構成 インストール 使い方 ダイアログの項目 ご注意 設定の保存
  困ったとき 配布元・不具合の報告 アンインストール 著作権・免責 履歴)
mapfile -t found < <(echo "$readme" | sed -n 's/^■ //p')
[ "${found[*]}" = "${sections[*]}" ] || fail "README sections: ${found[*]}; expected: ${sections[*]}"
section() {  # heading: the section's lines, without the heading
  echo "$readme" | awk -v h="■ $1" '$0 == h { on = 1; next } /^■ / { on = 0 } on'
}
[ "$(section バージョン | sed '/^$/d')" = "  $version" ] || fail "the README's version is not $version"
section 履歴 | grep -qx "  $version" || fail "the history has no entry for $version"
section 履歴 | grep -qx "  1.0.0" || fail "the history has no entry for 1.0.0"

# One line for each file in the zip, and no other file named.
listed=$(section ファイル構成 | sed -n 's/^  \([A-Za-z0-9_.-]*\.[A-Za-z]*\)  .*/\1/p' | sort)
[ "$listed" = "$(ls -A "$dir" | sort)" ] || fail "ファイル構成 lists: $(echo $listed)"

# Phrases each section must hold (its lines joined, indents dropped): section|phrase.
while IFS='|' read -r heading phrase; do
  [ -n "$heading" ] || continue
  section "$heading" | sed "s/^ *//" | tr -d "\n" | grep -qF -- "$phrase" || fail "section $heading lacks '$phrase'"
done <<TABLE
動作環境|Windows 7 SP1、8.1、10、11
動作環境|32 ビット版・64 ビット版
動作環境|外部変形を使える Jw_cad
インストール|Windows 10・11：zip を右クリック →［プロパティ］→［全般］タブの「セキュリティ」の「許可する」にチェック →［OK］
インストール|Windows 7・8.1：zip を右クリック →［プロパティ］→［全般］タブの［ブロックの解除］ボタン →［OK］
インストール|空白や & ( ) ^ ! % を含むフォルダは避けて下さい
インストール|C:\\jww\\kx38
インストール|C:\\Program Files
インストール|OneDrive
インストール|certutil -hashfile kx38.exe SHA256
インストール|certutil -hashfile kx38-$version.zip SHA256
インストール|SHA256SUMS.txt
使い方|kx38.bat を選びます
使い方|kx38.exe をダブルクリック
困ったとき|WindowsによってPCが保護されました
困ったとき|「詳細情報」をクリックし、［実行］
困ったとき|隔離
困ったとき|除外
困ったとき|スマート アプリ コントロール
困ったとき|一つのプログラムだけを許可する方法がありません
困ったとき|「図面は変更されていません」
困ったとき|& ( ) ^ !
配布元・不具合の報告|配布元：<配布元 URL: 未定>
配布元・不具合の報告|不具合の報告
アンインストール|フォルダごと削除
アンインストール|レジストリやほかのフォルダには何も書き込みません
著作権・免責|Copyright (c) 2027 the kx38 authors
著作権・免責|MIT ライセンス
著作権・免責|LICENSE.txt
著作権・免責|何の保証もありません
TABLE

# --- The checksums beside the zip, in the format of sha256sum: the zip and
# the exe as unpacked from it, checked where the zip's folder kx38 is unpacked.
sums="$(dirname "$zip")/SHA256SUMS.txt"
[ -f "$sums" ] || fail "no SHA256SUMS.txt beside the zip"
# The package for tool writers (jwc) is listed after ours, in the same file.
printf '%s\n' "kx38-$version.zip" kx38/kx38.exe "jwc-$version.zip" jwc/jwc.exe >"$work/names"
sed 's/^[0-9a-f]\{64\}  //' "$sums" | diff - "$work/names" >/dev/null ||
  fail "SHA256SUMS.txt does not list the zips and the exes as sha256sum writes them: $(cat "$sums")"
cp "$zip" "$work/"
grep -v ' jwc' "$sums" >"$work/kx38-sums"
(cd "$work" && sha256sum --strict --quiet -c kx38-sums) || fail "the checksums do not match"
echo "package ok"
