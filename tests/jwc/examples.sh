#!/usr/bin/env bash
# The examples of the jwc package run as their batch files run them: the
# drawing through jwc read, the script, and jwc write back over the transfer
# file; the answer must be the expected one byte for byte. A script that
# fails must leave the transfer file as the host wrote it.
#   examples.sh JWC
set -euo pipefail
jwc=$1
root=$(cd "$(dirname "$0")/../.." && pwd)
examples="$root/package/jwc/examples"
expected="$root/tests/fixtures/jwc-examples"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# name|drawing|command of the script
while IFS='|' read -r name drawing script; do
  [ -n "$name" ] || continue
  cp "$root/$drawing" "$work/JWC_TEMP.TXT"
  "$jwc" read "$work/JWC_TEMP.TXT" | $script | "$jwc" write - -o "$work/JWC_TEMP.TXT" ||
    fail "$name: the pipe failed"
  cmp -s "$work/JWC_TEMP.TXT" "$expected/$name.txt" ||
    fail "$name: the answer differs from $expected/$name.txt: $(od -c "$work/JWC_TEMP.TXT" | head -n 20)"
  "$jwc" check "$work/JWC_TEMP.TXT" >/dev/null || fail "$name: jwc check finds mistakes in the answer"
done <<TABLE
sample-midpoints|sample/JWC_TEMP.TXT|python3 $examples/midpoints.py
sample-lengths|sample/JWC_TEMP.TXT|node $examples/lengths.js
utf8-midpoints|tests/fixtures/reader/utf8_bom.txt|python3 $examples/midpoints.py
utf8-lengths|tests/fixtures/reader/utf8_bom.txt|node $examples/lengths.js
TABLE

# A script that fails midway: jwc write gets no whole JSON and writes nothing.
cp "$root/sample/JWC_TEMP.TXT" "$work/JWC_TEMP.TXT"
for script in "python3 -c 'import sys; sys.stdout.write(\"{\\\"format\\\"\"); sys.exit(1)'" \
  "node -e 'process.exit(3)'"; do
  set +e
  "$jwc" read "$work/JWC_TEMP.TXT" | bash -c "$script" | "$jwc" write - -o "$work/JWC_TEMP.TXT" 2>/dev/null
  status=$?
  set -e
  [ "$status" -eq 2 ] || fail "jwc write after a failed script ($script) exited $status, not 2"
  cmp -s "$work/JWC_TEMP.TXT" "$root/sample/JWC_TEMP.TXT" || fail "a failed script ($script) changed the file"
done
echo "examples ok"
