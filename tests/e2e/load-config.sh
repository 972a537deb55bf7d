#!/usr/bin/env bash
# kx38.exe must carry a load configuration whose DependentLoadFlags is
# LOAD_LIBRARY_SEARCH_SYSTEM32 (0x800): Windows then looks for the DLLs that
# load before wWinMain in System32 only, never beside the exe. Read back from
# the built file with objdump alone, independently of the build step that
# writes the entry.
#   load-config.sh KX38_EXE OBJDUMP
set -euo pipefail
exe=$1
objdump=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

headers=$("$objdump" -p "$exe")
image_base=$(printf '%s\n' "$headers" | awk '$1 == "ImageBase" { print $2 }')
read -r rva size < <(printf '%s\n' "$headers" |
  awk '$1 == "Entry" && $2 == "a" { print $3, $4 }')
[ -n "${rva:-}" ] || fail "no data directory entry for the load configuration"
((16#$rva != 0 && 16#$size != 0)) || fail "the load configuration entry is empty"
va=$((16#$image_base + 16#$rva))

# The structure's bytes, as one hex string.
hex=$("$objdump" -s --start-address="$va" --stop-address=$((va + 16#$size)) "$exe" |
  awk '/^ [0-9a-f]+ / { for (i = 2; i <= 5; i++) if ($i ~ /^[0-9a-f]+$/) printf "%s", $i }')
[ "${#hex}" -eq $((2 * 16#$size)) ] || fail "could not read the structure's ${size}h bytes"
le() {  # byte offset, byte count: the little-endian value there
  local v=0 i
  for ((i = $2 - 1; i >= 0; i--)); do v=$((v * 256 + 16#${hex:$((2 * ($1 + i))):2})); done
  echo "$v"
}

# Where the fields lie: the x64 and the x86 layouts.
if grep -q '^Magic[[:space:]]*020b' <<<"$headers"; then
  flags_at=78 cookie_at=88 cookie_bytes=8
else
  flags_at=54 cookie_at=60 cookie_bytes=4
fi
echo "load configuration at ${rva}h, ${size}h bytes; DependentLoadFlags $(printf '%#x' "$(le $flags_at 2)")"
[ "$(le 0 4)" -eq $((16#$size)) ] || fail "the structure's Size $(le 0 4) differs from the entry's"
(($(le 0 4) >= flags_at + 2)) || fail "the structure is too short to hold DependentLoadFlags"
[ "$(le $flags_at 2)" -eq $((0x800)) ] || fail "DependentLoadFlags is $(le $flags_at 2), not 0x800"
# No security cookie for the loader to set (the CRT manages its own).
[ "$(le $cookie_at $cookie_bytes)" -eq 0 ] || fail "SecurityCookie is set"
echo "load configuration ok"
