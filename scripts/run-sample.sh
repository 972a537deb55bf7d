#!/usr/bin/env bash
# The tool's main job on the bundled sample drawing: builds kx38.exe, puts it
# beside a fresh copy of sample/JWC_TEMP.TXT and runs it under Wine. With a
# display you fill in the dialog yourself; without one the script starts its
# own Xvfb, confirms the dialog with Enter and keeps a screenshot. Pictures of
# the drawing before and after the run are drawn as SVG and PNG.
#   run-sample.sh [TRANSFER-FILE]   another drawing; a kx38.dat beside it is
#                                   taken as the dialog's settings
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KX38_BUILD_WIN:-$root/build-win}
drawing=$(realpath "${1:-$root/sample/JWC_TEMP.TXT}")
# The pictures are named after the drawing's folder: sample-before.png ...
name=$(basename "$(dirname "$drawing")")
cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
  -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j2 --target kx38 >/dev/null
# The picture renderer runs natively, from a build of its own.
render_build=${KX38_BUILD_RENDER:-$root/build-render}
cmake -S "$root" -B "$render_build" -DKX38_TESTS=OFF -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$render_build" -j2 --target jwc >/dev/null

run="$build/sample-run"
rm -rf "$run"
mkdir -p "$run"
cp "$build/app/kx38.exe" "$run/"
cp "$drawing" "$run/JWC_TEMP.TXT"
settings="$(dirname "$drawing")/kx38.dat"
if [ -f "$settings" ]; then cp "$settings" "$run/"; fi

source "$root/scripts/display.sh"
headless=0
if [ -z "${DISPLAY:-}" ]; then
  headless=1
  kx38_start_xvfb
  trap kx38_stop_xvfb EXIT
fi

"$root/scripts/wine-prefix.sh"
"$root/scripts/wine-run.sh" "$run/kx38.exe" &
wine_pid=$!

title="kx38－線分交点に円を作図"
shot=""
if win=$(kx38_wait_window "$title" 120); then
  sleep 1  # let the first paint finish before the picture is taken
  shot="$build/kx38-dialog.png"
  import -display "$DISPLAY" -window "$win" "$shot" 2>/dev/null || shot=""
  if [ "$headless" = 1 ]; then
    xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win" || true
    xdotool key --window "$win" Return
  else
    echo "Fill in the dialog and press OK (or Cancel)."
  fi
else
  echo "The dialog did not appear." >&2
fi
wait "$wine_pid" || true
# Wine's helper processes of our own prefix end before the display goes away.
WINEPREFIX=${KX38_WINEPREFIX:-/tmp/kx38-wineprefix-$(id -u)} wineserver -k 2>/dev/null || true

out="$run/JWC_TEMP.TXT"
# Pictures: the drawing alone, and the drawing with the answer's circles.
render() {  # name, files...
  local name=$1
  shift
  "$render_build/tools/jwc/jwc" render "$@" -o "$build/$name.svg"
  if command -v rsvg-convert >/dev/null; then
    rsvg-convert -o "$build/$name.png" "$build/$name.svg"
    echo "$build/$name.png"
  else
    echo "$build/$name.svg"
  fi
}
before=$(render "$name-before" "$drawing")
if cmp -s "$out" "$drawing"; then
  echo "The dialog was cancelled: $out is unchanged."
  after=""
else
  after=$(render "$name-after" "$drawing" "$out")
  circles=$(grep -c '^ci ' "$out" || true)
  echo "Rewritten transfer file: $out"
  echo "It holds $circles circle command(s):"
  sed -n '1,40p' "$out" | tr -d '\r'
fi
echo
if [ -n "$shot" ]; then echo "Screenshot of the dialog:  $shot"; fi
echo "The drawing before the run: $before"
if [ -n "$after" ]; then echo "The drawing after the run:  $after"; fi
