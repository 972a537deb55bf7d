#!/usr/bin/env bash
# Points the load-configuration entry of a PE32 or PE32+ exe's data directory at its
# _load_config_used structure (app/LoadConfig_win.cpp) and renews the header
# checksum. GNU ld 2.40 leaves the entry empty, so without this step Windows
# would never see the structure.
#   set-load-config.sh EXE NM
set -euo pipefail
exe=$1
nm=$2
fail() { echo "set-load-config: $*" >&2; exit 1; }

u32() { od -An -v -j "$1" -N 4 -tu4 "$exe" | tr -d ' '; }
u16() { od -An -v -j "$1" -N 2 -tu2 "$exe" | tr -d ' '; }
u64() { od -An -v -j "$1" -N 8 -tu8 "$exe" | tr -d ' '; }
put_u32() {  # offset value: four bytes, little-endian, in place
  printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($2 & 255)) $((($2 >> 8) & 255)) \
    $((($2 >> 16) & 255)) $((($2 >> 24) & 255)))" |
    dd of="$exe" bs=1 seek="$1" conv=notrunc status=none
}

pe=$(u32 60)
[ "$(u32 "$pe")" -eq 17744 ] || fail "$exe is no PE file"  # "PE\0\0"
opt=$((pe + 24))
case $(u16 "$opt") in
  523)  # 0x20b, PE32+ (x64)
    image_base=$(u64 $((opt + 24)))
    directory=$((opt + 112))
    ;;
  267)  # 0x10b, PE32 (x86)
    image_base=$(u32 $((opt + 28)))
    directory=$((opt + 96))
    ;;
  *) fail "$exe is neither PE32 nor PE32+" ;;
esac
entry=$((directory + 10 * 8))  # DataDirectory[IMAGE_DIRECTORY_ENTRY_LOAD_CONFIG]

# x86 symbols carry the C prefix underscore.
va=$("$nm" "$exe" | awk '$3 == "_load_config_used" || $3 == "__load_config_used" { print $1 }')
[ -n "$va" ] || fail "no _load_config_used in $exe"
rva=$((16#$va - image_base))

# The structure's first field is its size; find its bytes through the
# section table.
sections=$(u16 $((pe + 6)))
table=$((opt + $(u16 $((pe + 20)))))
offset=""
for ((s = 0; s < sections; s++)); do
  h=$((table + s * 40))
  vsize=$(u32 $((h + 8))) vaddr=$(u32 $((h + 12))) raw=$(u32 $((h + 20)))
  if ((rva >= vaddr && rva < vaddr + vsize)); then offset=$((raw + rva - vaddr)); fi
done
[ -n "$offset" ] || fail "_load_config_used lies in no section"
size=$(u32 "$offset")

put_u32 "$entry" "$rva"
put_u32 $((entry + 4)) "$size"

# The checksum: 16-bit words summed with end-around carry, the checksum field
# itself counted as zero, plus the file's length; od pads an odd last byte
# into a word of its own, as the checksum wants.
sum_at=$((opt + 64))
put_u32 "$sum_at" 0
length=$(stat -c %s "$exe")
checksum=$(od -An -v -tu2 -w2 "$exe" | awk -v len="$length" '
  { s += $1; if (s >= 4294967296) s = s % 4294967296 + int(s / 4294967296) }
  END {
    while (s > 65535) s = s % 65536 + int(s / 65536)
    print s + len
  }')
put_u32 "$sum_at" "$checksum"
