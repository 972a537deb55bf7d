# Sourced by scripts that show the dialog: an X display of our own when none
# is set, ended by process id only.
KX38_XVFB_PID=""

# Starts Xvfb on the first free display number from 90 up and exports DISPLAY.
kx38_start_xvfb() {
  local n=90
  while [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ]; do n=$((n + 1)); done
  Xvfb ":$n" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  KX38_XVFB_PID=$!
  export DISPLAY=":$n"
  for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X$n" ] && return 0
    sleep 0.1
  done
  echo "Xvfb did not start on :$n" >&2
  return 1
}

kx38_stop_xvfb() {
  if [ -n "$KX38_XVFB_PID" ]; then
    kill "$KX38_XVFB_PID" 2>/dev/null || true
    wait "$KX38_XVFB_PID" 2>/dev/null || true
    KX38_XVFB_PID=""
  fi
}

# Waits up to $2 seconds (default 60) for a visible window whose title is $1
# and prints its id.
kx38_wait_window() {
  local title=$1 limit=${2:-60} id
  for _ in $(seq 1 $((limit * 5))); do
    id=$(xdotool search --onlyvisible --name "$title" 2>/dev/null | head -n 1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    sleep 0.2
  done
  return 1
}
