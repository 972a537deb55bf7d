#!/usr/bin/env bash
# Converts a UTF-8 text with LF line ends into CP932 with CR LF, as Jw_cad and
# Notepad on a Japanese Windows read it. Fails on characters CP932 lacks.
set -euo pipefail
sed 's/\r$//; s/$/\r/' "$1" | iconv -f UTF-8 -t CP932 > "$2.tmp"
mv "$2.tmp" "$2"
