#!/usr/bin/env bash
# The exe is built for the processor it claims and may use more than 2 GB of
# address space where Windows offers it (all of 4 GB for a 32-bit exe on
# 64-bit Windows): large address aware.
#   pe-header.sh KX38_EXE OBJDUMP FORMAT   (FORMAT: pei-i386 or pei-x86-64)
set -euo pipefail
header=$("$2" -p "$1")
grep -q "file format $3\$" <<<"$header" || { echo "FAIL: not $3" >&2; exit 1; }
grep -qi "large address aware" <<<"$header" || { echo "FAIL: not large address aware" >&2; exit 1; }
echo "$3, large address aware"
