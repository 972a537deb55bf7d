#!/usr/bin/env bash
# Zips the staged package folder so that two builds of one commit give the same
# bytes, whatever the build folder, the clock, the time zone or the umask:
# the entries in a fixed order, each with the same time and mode, and no extra
# fields (owner, precise times) beyond what every unzip reads.
#   zip-package.sh ZIP SOURCE_DIR FOLDER FILE...
# run from FOLDER's parent. The time is SOURCE_DATE_EPOCH when it is set, else
# the last commit's, else 2000-01-01 00:00 UTC for sources without history.
set -euo pipefail
zip=$1 source=$2 folder=$3
shift 3
stamp=${SOURCE_DATE_EPOCH:-$(git -C "$source" log -1 --format=%ct 2>/dev/null || true)}
stamp=${stamp:-946684800}
[[ $stamp =~ ^[0-9]+$ ]] || { echo "zip-package: SOURCE_DATE_EPOCH is not a number: $stamp" >&2; exit 1; }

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
TZ=UTC0 zip -q -X "$zip" "$folder/" "${entries[@]:1}"
