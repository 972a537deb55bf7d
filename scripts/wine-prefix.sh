#!/usr/bin/env bash
# Makes the Wine prefix the tests use, once: fonts, Japanese font links and the
# window settings for a display without a window manager.
set -euo pipefail
export WINEPREFIX=${KX38_WINEPREFIX:-/tmp/kx38-wineprefix-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
[ -f "$WINEPREFIX/.kx38-ready" ] && exit 0
mkdir -p "$WINEPREFIX"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$WINEPREFIX/.kx38-ready" ] && exit 0
DISPLAY= wineboot -i >/dev/null 2>&1 || true
wineserver -w || true
touch "$WINEPREFIX/.kx38-ready"
