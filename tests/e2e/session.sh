#!/usr/bin/env bash
# One display and one Wine server for a whole end-to-end run:
#   session.sh start RUNDIR   starts Xvfb and a persistent wineserver, writes RUNDIR/env
#   session.sh stop RUNDIR    ends both (by process id and by this prefix only)
# The prefix lives on between runs (its set-up is idempotent); the display and
# the server live exactly as long as the run.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
action=$1
run=$2
mkdir -p "$run"
env_file="$run/env"

case $action in
  start)
    if [ -f "$env_file" ]; then "$0" stop "$run" || true; fi
    export KX38_WINEPREFIX=/tmp/kx38-e2e-$(id -u)-$(printf '%s' "$run" | md5sum | cut -c1-8)
    export WINEPREFIX=$KX38_WINEPREFIX WINEDEBUG=-all
    source "$root/scripts/ja-locale.sh" 2>/dev/null
    "$root/scripts/wine-prefix.sh"
    # First free display from 90 up; the server's own lock file settles a race.
    n=90
    while :; do
      while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
      Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp </dev/null >/dev/null 2>&1 &
      xvfb_pid=$!
      for _ in $(seq 1 50); do
        [ -e "/tmp/.X11-unix/X$n" ] && break
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.1
      done
      if kill -0 "$xvfb_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then break; fi
      n=$((n + 1))
    done
    export DISPLAY=":$n"
    wineserver -p </dev/null >/dev/null 2>&1
    {
      echo "export DISPLAY=$DISPLAY"
      echo "export WINEPREFIX=$WINEPREFIX"
      echo "export WINEDEBUG=-all"
      # A 32-bit build's prefix is made and used as 32-bit Windows.
      if [ -n "${WINEARCH:-}" ]; then echo "export WINEARCH=$WINEARCH"; fi
      # LOCPATH first: the shell checks LC_ALL the moment it is set.
      if [ -n "${LOCPATH:-}" ]; then echo "export LOCPATH=$LOCPATH"; fi
      echo "export LANG=${LANG:-} LC_ALL=${LC_ALL:-}"
      echo "KX38_XVFB_PID=$xvfb_pid"
    } >"$env_file"
    # The first program start brings up Wine's desktop process; pay for it here.
    wine cmd /c exit </dev/null >/dev/null 2>&1 || true
    ;;
  stop)
    [ -f "$env_file" ] || exit 0
    source "$env_file"
    wineserver -k 2>/dev/null || true
    # Only our own Xvfb, and only if the pid still names it.
    if [ -n "${KX38_XVFB_PID:-}" ] && tr '\0' ' ' <"/proc/$KX38_XVFB_PID/cmdline" 2>/dev/null |
        grep -q "^Xvfb $DISPLAY "; then
      kill "$KX38_XVFB_PID"
    fi
    rm -f "$env_file"
    ;;
  *)
    echo "usage: session.sh start|stop RUNDIR" >&2
    exit 64
    ;;
esac
