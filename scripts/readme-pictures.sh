#!/usr/bin/env bash
# Draws the README's pictures anew: the dialog as Wine shows it, and the
# bundled sample and a generated floor plan before and after the tool's run
# (both through scripts/run-sample.sh, so through the real kx38.exe).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KX38_BUILD_WIN:-$root/build-win}
render_build=${KX38_BUILD_RENDER:-$root/build-render}
docs="$root/docs"

bash "$root/scripts/run-sample.sh" >/dev/null
cp "$build/kx38-dialog.png" "$docs/kx38-dialog.png"
cp "$build/sample-before.png" "$build/sample-after.png" "$docs/"

# The plan of 10 x 6 rooms, with the circles in line colour 8, radii 2 and 1
# (drawing-size mm, at 1:100).
plan="$build/plan"
rm -rf "$plan"
mkdir -p "$plan"
cmake --build "$render_build" -j2 --target kx38_plan >/dev/null
"$render_build/tools/render/kx38_plan" "$plan/JWC_TEMP.TXT"
printf '%s\r\n' 50 50 8 0 0 2 1 0 >"$plan/kx38.dat"
bash "$root/scripts/run-sample.sh" "$plan/JWC_TEMP.TXT" >/dev/null
cp "$build/plan-before.png" "$build/plan-after.png" "$docs/"
ls -l "$docs"/*.png
