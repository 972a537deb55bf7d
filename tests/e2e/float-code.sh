#!/usr/bin/env bash
# The program's own arithmetic on doubles must run in SSE2 registers, never on
# the x87 stack, whose 80-bit intermediates would round differently from the
# other builds. Exact x87 work is allowed: a 32-bit function returns a double
# in st(0) (fld, fstp), GCC flips signs there (fabs, fchs), compares there,
# and converts 64-bit integers there (fild, fistp: SSE2 cannot in 32-bit
# code), adding the single-precision constant 2^64 to an unsigned one
# (fadds: exact in 80 bits, one rounding at the store; the program has no
# single-precision values of its own). Rounding arithmetic is not allowed.
#   float-code.sh LIBRARY_OR_OBJECT... OBJDUMP (the last argument)
set -euo pipefail
objdump=${!#}
files=()
for a in "${@:1:$#-1}"; do  # CMake hands a list of objects as one argument
  IFS=';' read -ra parts <<<"$a"
  for f in "${parts[@]}"; do
    [[ $f == *.res ]] || files+=("$f")  # resources hold no code
  done
done
found=$("$objdump" -d --no-show-raw-insn "${files[@]}" | awk '
  /file format/ { file = $1 }
  />:$/ { fn = $2 }
  $2 == "fadds" { next }
  $2 ~ /^f(add|sub|subr|mul|div|divr|sqrt|prem|prem1|rndint|scale|sin|cos|sincos|ptan|patan|yl2x|yl2xp1|2xm1)[lsqtp]?$/ {
    print file, fn, $0
  }')
if [ -n "$found" ]; then
  echo "FAIL: x87 arithmetic in the program's code:" >&2
  echo "$found" | head -n 20 >&2
  exit 1
fi
echo "no x87 arithmetic in ${files[*]}"
