#!/usr/bin/env bash
# The exe's version resource and manifest, read back through the Windows API.
#   resources.sh KX38_EXE RESOURCES_EXE VERSION
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
out=$("$here/../../scripts/wine-run.sh" "$2" "$(winepath -w "$1" 2>/dev/null || echo "Z:$1")" 2>/dev/null | tr -d '\r')
fail() { echo "FAIL: $*" >&2; echo "$out" >&2; exit 1; }
grep -qx 'ProductName=kx38' <<<"$out" || fail "product name"
grep -qx "ProductVersion=$3" <<<"$out" || fail "product version"
grep -qx "FileVersion=$3" <<<"$out" || fail "file version"
grep -q '^FileDescription=kx38－線分交点に円を作図' <<<"$out" || fail "description"
grep -q "assemblyIdentity type=\"win32\" name=\"kx38\" version=\"$3.0\"" <<<"$out" || fail "manifest version"
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$out" || fail "not run as invoker"
grep -q '<dpiAware[^>]*>false</dpiAware>' <<<"$out" || fail "not DPI-unaware"
grep -q '<longPathAware[^>]*>true</longPathAware>' <<<"$out" || fail "not long-path aware"
grep -q 'supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"' <<<"$out" || fail "Windows 10/11 not listed"
grep -q 'Microsoft.Windows.Common-Controls' <<<"$out" || fail "no common controls"
echo "resources ok"
