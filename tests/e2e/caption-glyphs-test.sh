#!/usr/bin/env bash
# The caption-button check on two strips cut from real screenshots: Wine's
# buttons drawn with Marlett, and the same buttons without Marlett, where
# they show the letters "0", "1" and "r" in a fallback font.
#   caption-glyphs-test.sh FIXTURES_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$1
status=0
check() {  # strip, expected verdict as a shell pattern
  local got
  got=$(convert "$fixtures/$1" txt:- | awk -f "$here/caption-glyphs.awk")
  # shellcheck disable=SC2254
  case $got in
    $2) echo "PASS: $1: $got" ;;
    *) echo "FAIL: $1: expected '$2', got '$got'"; status=1 ;;
  esac
}
check marlett.png "minimize=bar close=cross"
check fallback.png "minimize=other(*) close=other(*)"
exit $status
