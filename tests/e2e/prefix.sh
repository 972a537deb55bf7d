#!/usr/bin/env bash
# A Wine prefix made from a shell in another locale keeps the Japanese font
# links once the program runs under the Japanese one: Wine rewrites its
# default links whenever it starts under a new ANSI code page, so the prefix
# must be made under the code page it will run with.
#   prefix.sh RUNDIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
run=$1
mkdir -p "$run"
prefix="$run/prefix-locale-$$"
cleanup() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  rm -rf "$prefix" "$prefix.lock"
}
trap cleanup EXIT
export KX38_WINEPREFIX=$prefix
# Made from the C locale, then a program started as the scripts start kx38.
(unset LOCPATH; export LANG=C LC_ALL=C; DISPLAY= "$root/scripts/wine-prefix.sh")
DISPLAY= "$root/scripts/wine-run.sh" cmd /c exit </dev/null >/dev/null 2>&1 || true
WINEPREFIX=$prefix wineserver -w || true
links=$(grep -A200 'FontLink\\\\SystemLink\]' "$prefix/system.reg" | grep -E '^"(Tahoma|MS Shell Dlg)"=')
printf '%s\n' "$links"
[ "$(grep -c 'NotoSansCJK-Regular.ttc,Noto Sans CJK JP' <<<"$links")" -eq 2 ] ||
  { echo "FAIL: Wine replaced the Japanese font links of Tahoma and MS Shell Dlg" >&2; exit 1; }
echo "PASS: prefix font links"
