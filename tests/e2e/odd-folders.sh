#!/usr/bin/env bash
# The unpacked package, started the way the host starts it (cmd /c kx38.bat
# in the package's folder), from folders whose names hold characters that
# batch files and paths trip over. Each run must answer in that folder.
#   odd-folders.sh CASE PACKAGE_ZIP RUNDIR
# Folder names are chosen per case below. Not here, because Wine cannot run
# them the way Windows does (docs/robustness.md): "%" in a folder name (Wine's
# cmd expands %...% again inside the result of %~dp0) and a trailing dot or
# blank (Windows itself drops those from paths).
set -euo pipefail
case_name=$1
package_zip=$2
run=$3
source "$run/env" 2>/dev/null  # bash itself warns about the private locale

source "$(dirname "$0")/app-control.sh"
app_pid=""
cleanup() {
  end_if_running "$app_pid"
}
trap cleanup EXIT

cmd_flags=(/c)
case $case_name in
  japanese) folder='外部変形 交点円' ;;
  spaces) folder='Jw cad  tools' ;;  # two blanks in a row
  # Windows drops a trailing dot or blank from a path's folder names, so a
  # folder can hold them only at its start or inside.
  dots_and_blanks) folder=' .kx38 v1.0. x' ;;
  ampersand) folder='R&D tools' ;;
  parentheses) folder='tools (x86)' ;;
  caret) folder='a^b^^c' ;;
  # Delayed expansion switched on for the whole cmd, as a registry default
  # would: the batch file must switch it off before it uses its own path.
  exclamation) folder='wow! really!' cmd_flags=(/v:on /c) ;;
  all_together) folder='日本 & (1) ^ !' cmd_flags=(/v:on /c) ;;
  *) fail "unknown case $case_name" ;;
esac

base="$run/folders/$case_name"
rm -rf "$base"
mkdir -p "$base"
unzip -q "$package_zip" -d "$base"
pkg="$base/$folder"
mv "$base/kx38" "$pkg"

# Two segments crossing at (50, 50), as Jw_cad writes them (CR LF).
printf '%s\r\n' 'hk 0' 'hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100' \
  'lg0' 'ly0' 'lc1' 'lt1' 'lw0' ' 0 0 100 100' ' 0 100 100 0' >"$pkg/JWC_TEMP.TXT"

(cd "$pkg" && exec wine cmd "${cmd_flags[@]}" kx38.bat) </dev/null >"$base.wine.log" 2>&1 &
app_pid=$!
wait_dialog
xdotool key --delay 80 Return
wait_exit
grep -q $'^ci 50 50 1000\r$' "$pkg/JWC_TEMP.TXT" || {
  cat "$pkg/JWC_TEMP.TXT" "$base.wine.log"
  fail "no answer in '$folder'"
}
[ -f "$pkg/kx38.dat" ] || fail "kx38.dat was not written in '$folder'"
# Nothing may land anywhere else, for example in a folder cut short at a
# special character.
[ "$(ls -A "$base")" = "$folder" ] || fail "files outside the folder: $(ls -A "$base")"
echo "PASS: $case_name ($folder)"
