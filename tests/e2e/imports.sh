#!/usr/bin/env bash
# kx38.exe must run from a bare folder: it may import Windows system DLLs only,
# never the compiler's runtime (libstdc++, libgcc, libwinpthread).
#   imports.sh KX38_EXE OBJDUMP
set -euo pipefail
dlls=$("$2" -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr '[:upper:]' '[:lower:]')
[ -n "$dlls" ] || { echo "FAIL: no imports found" >&2; exit 1; }
echo "$dlls"
status=0
for d in $dlls; do
  case $d in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | imm32.dll | advapi32.dll | \
      shell32.dll | ole32.dll | msvcrt.dll | ucrtbase.dll | api-ms-win-*.dll) ;;
    *) echo "FAIL: imports $d" >&2; status=1 ;;
  esac
done
exit $status
