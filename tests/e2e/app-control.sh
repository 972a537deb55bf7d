# Shared by the end-to-end scripts (sourced): failing a case, and waiting for
# our own kx38 process ($app_pid) and its dialog.
title="kx38－線分交点に円を作図"

# Ends a process of ours, by its id, if it still runs (a check failed while
# it did); nothing when the id is empty.
end_if_running() {
  if [ -n "${1:-}" ] && kill -0 "$1" 2>/dev/null; then kill "$1" 2>/dev/null || true; fi
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Waits (bounded) until the dialog is visible and has the keyboard focus.
wait_dialog() {
  for _ in $(seq 1 300); do
    dialog=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
    [ -n "$dialog" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && return 0
    kill -0 "$app_pid" 2>/dev/null || fail "kx38 ended before its dialog appeared"
    sleep 0.2
  done
  fail "the dialog did not appear"
}

# Waits (bounded) until kx38 ends, which it must do with status 0.
wait_exit() {
  for _ in $(seq 1 300); do
    if ! kill -0 "$app_pid" 2>/dev/null; then
      local rc=0
      wait "$app_pid" || rc=$?
      app_pid=""
      [ "$rc" -eq 0 ] || fail "kx38 ended with status $rc"
      return 0
    fi
    sleep 0.2
  done
  fail "kx38 did not end"
}
