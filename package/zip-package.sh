#!/usr/bin/env bash
# Zips the staged package folder so that every clean build of one commit gives
# the same bytes, whatever the build folder, the clock, the time zone, the
# umask or the environment: the entries in a fixed order, each with the same
# time and mode, and no extra fields (owner, precise times) beyond what every
# unzip reads.
#   zip-package.sh ZIP FOLDER FILE...
# run from FOLDER's parent. The time is fixed, 2000-01-01 00:00 UTC: one taken
# from the clock, the checkout or SOURCE_DATE_EPOCH would differ between a
# rebuild and the published zip.
set -euo pipefail
zip=$1 folder=$2
shift 2
stamp=946684800

chmod 755 "$folder"
entries=("$folder/")
for f in "$@"; do
  case $f in
    *.exe) chmod 755 "$folder/$f" ;;
    *) chmod 644 "$folder/$f" ;;
  esac
  entries+=("$folder/$f")
done
# A zip holds local time without a zone: UTC, so that every builder writes
# the same figures.
TZ=UTC0 touch -h -d "@$stamp" "${entries[@]}"
rm -f "$zip"
TZ=UTC0 zip -q -X "$zip" "${entries[@]}"
