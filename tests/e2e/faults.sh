#!/usr/bin/env bash
# Faults on the write path, with the real kx38.exe under Wine on the display
# that session.sh started: OK is pressed while the transfer file cannot be
# replaced in the usual way. Whatever happens, kx38 ends normally and leaves
# each of its files complete (the new one or the untouched old one) or gone,
# never cut short, and no temporary file behind. When the answer cannot be
# put in place, a message says so and both files stay as they were. And the
# transfer file held by another program when kx38 reads it at the start.
#   faults.sh CASE KX38_EXE HOLDER_EXE PLANTED_DLL RUNDIR INSPECT_EXE
# Cases that need root (mounts) exit 77, which ctest reports as skipped.
set -euo pipefail
case_name=$1
exe=$2
holder_exe=$3
planted_dll=$4
run=$5
inspect_exe=$6
source "$run/env" 2>/dev/null  # bash itself warns about the private locale

source "$(dirname "$0")/app-control.sh"
dir="$run/faults/$case_name"
app_pid=""
holder_pid=""
holder_file=""
mounted=""

cleanup() {
  end_if_running "$app_pid"
  if [ -n "$holder_pid" ]; then
    touch "$dir/${holder_file:-JWC_TEMP.TXT}.release" 2>/dev/null || true
    kill "$holder_pid" 2>/dev/null || true
  fi
  # Only the mount this case made, on its own folder.
  if [ -n "$mounted" ]; then umount "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null || true; fi
}
trap cleanup EXIT

# A fresh folder; for the mount cases its own tmpfs or read-only view.
if mountpoint -q "$dir" 2>/dev/null; then umount "$dir" || umount -l "$dir"; fi
rm -rf "$dir"
mkdir -p "$dir"

can_mount() {
  [ "$(id -u)" -eq 0 ] || return 1
  local probe
  probe=$(mktemp -d)
  if mount -t tmpfs -o size=64k tmpfs "$probe" 2>/dev/null; then
    umount "$probe"
    rmdir "$probe"
    return 0
  fi
  rmdir "$probe"
  return 1
}

# A grid of 40 horizontal and 40 vertical segments: 1600 crossings, three
# circles each, so the answer is some 70 KB.
write_grid_fixture() {
  {
    printf '%s\r\n' 'hk 0' 'hs 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1' 'lg0' 'ly0'
    for k in $(seq 1 40); do printf ' 0 %d 41 %d\r\n' "$k" "$k"; done
    for k in $(seq 1 40); do printf ' %d 0 %d 41\r\n' "$k" "$k"; done
  } >"$dir/JWC_TEMP.TXT"
  cp "$dir/JWC_TEMP.TXT" "$run/faults/$case_name.orig-temp"
  # Radii 0.25, 0.5, 0.125.
  printf '%s\r\n' 50 50 0 0 0 0.25 0.5 0.125 >"$dir/kx38.dat"
  cp "$dir/kx38.dat" "$run/faults/$case_name.orig-dat"
}

start_app() {
  (cd "$dir" && exec wine "$dir/kx38.exe") </dev/null >"$run/faults/$case_name.wine.log" 2>&1 &
  app_pid=$!
}

# Enter in the width box presses OK.
press_ok() { xdotool key --delay 80 Tab Tab Return; }

# Waits for the message box that says the drawing was not changed, checks
# that its text holds $1, and dismisses it.
expect_message() {
  local text=""
  for _ in $(seq 1 100); do
    text=$(wine "$inspect_exe" message </dev/null 2>/dev/null | tr -d '\r' || true)
    [ -n "$text" ] && break
    kill -0 "$app_pid" 2>/dev/null || fail "kx38 ended without a message"
    sleep 0.2
  done
  [ -n "$text" ] || fail "no message appeared"
  printf '%s\n' "$text"
  grep -q '図面は変更されていません' <<<"$text" || fail "the message does not say the drawing is unchanged"
  grep -q "$1" <<<"$text" || fail "the message does not say '$1'"
  xdotool key Return
}

# Starts the holder on $1 (JWC_TEMP.TXT or kx38.dat) with sharing $2, hold
# time $3 (empty: until released) and, as $4, start for a hold of the load,
# and waits until it holds the file.
start_holder() {
  rm -f "$dir/$1.held" "$dir/$1.release" "$dir/$1.contended"
  (cd "$dir" && exec wine "$holder_exe" "$@") </dev/null >/dev/null 2>&1 &
  holder_pid=$!
  holder_file=$1
  for _ in $(seq 1 150); do
    [ -e "$dir/$1.held" ] && return 0
    kill -0 "$holder_pid" 2>/dev/null || fail "the holder could not open $1"
    sleep 0.1
  done
  fail "the holder did not take $1"
}

stop_holder() {
  touch "$dir/$holder_file.release"
  wait "$holder_pid" || true
  holder_pid=""
}

# After OK: the message holding $1, then kx38 ends with both files as they
# were, as after Cancel, and nothing left beside them; a holder is let go
# before the files are read.
expect_refused() {
  expect_message "$1"
  refused
}

# The same once the message has been dismissed.
refused() {
  wait_exit
  [ -z "$holder_pid" ] || stop_holder
  temp_outcome old
  dat_outcome old
  no_leftovers
}

no_leftovers() {
  local left
  left=$(find "$dir" -maxdepth 1 -name '*kx38tmp*' | head -n 3)
  rm -f "$dir"/*.held "$dir"/*.release "$dir"/*.contended
  [ -z "$left" ] || fail "temporary files left behind: $left"
}

# The answer for the grid, complete: attribute lines, then 1600 x 3 circles.
complete_answer() {
  local f=$1
  [ "$(head -n 4 "$f" | tr -d '\r' | tr '\n' ' ')" = "lg0 ly0 lc1 lt1 " ] || return 1
  [ "$(grep -c '^ci ' "$f")" -eq 4800 ] || return 1
  [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ]
}

# The settings file, complete: eight CR LF lines after the UTF-8 mark.
complete_settings() {
  local f=$1
  head -c 3 "$f" | cmp -s - <(printf '\xef\xbb\xbf') || return 1
  [ "$(grep -c $'\r$' "$f")" -eq 8 ] && [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\r\n' ]
}

# Transfer file: the complete answer, the untouched original, or none.
temp_outcome() {  # allowed outcomes: any of new, old, gone
  local f="$dir/JWC_TEMP.TXT" allowed=" $* "
  if [ ! -e "$f" ]; then
    [[ $allowed == *" gone "* ]] || fail "JWC_TEMP.TXT is gone"
    echo "JWC_TEMP.TXT: gone"
  elif cmp -s "$f" "$run/faults/$case_name.orig-temp"; then
    [[ $allowed == *" old "* ]] || fail "JWC_TEMP.TXT is still the host's input"
    echo "JWC_TEMP.TXT: the host's input, untouched"
  elif complete_answer "$f"; then
    [[ $allowed == *" new "* ]] || fail "JWC_TEMP.TXT was rewritten"
    echo "JWC_TEMP.TXT: the complete answer"
  else
    fail "JWC_TEMP.TXT is damaged ($(wc -c <"$f") bytes)"
  fi
}

dat_outcome() {
  local f="$dir/kx38.dat" allowed=" $* "
  if [ ! -e "$f" ]; then
    [[ $allowed == *" gone "* ]] || fail "kx38.dat is gone"
    echo "kx38.dat: gone"
  elif cmp -s "$f" "$run/faults/$case_name.orig-dat"; then
    [[ $allowed == *" old "* ]] || fail "kx38.dat is still the old one"
    echo "kx38.dat: the old one, untouched"
  elif complete_settings "$f"; then
    [[ $allowed == *" new "* ]] || fail "kx38.dat was rewritten"
    echo "kx38.dat: the complete new one"
  else
    fail "kx38.dat is damaged ($(wc -c <"$f") bytes)"
  fi
}

case $case_name in
  # A read-only transfer file cannot take the answer: the user is told, and
  # both files stay as they were, as after Cancel.
  read_only_file)
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    chmod a-w "$dir/JWC_TEMP.TXT"
    start_app
    wait_dialog
    press_ok
    expect_refused '書き込みが許可されていない'
    ;;

  # A read-only settings file: the transfer file is answered; the old
  # settings stay whole (or go).
  read_only_settings)
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    chmod a-w "$dir/kx38.dat"
    start_app
    wait_dialog
    press_ok
    wait_exit
    temp_outcome new
    dat_outcome old gone
    no_leftovers
    ;;

  # Another program holds the transfer file from before the start, for good:
  # the load tries again for about three seconds and gives up, so OK makes no
  # answer from nothing and tells the user, and the file stays as it was.
  held_open)
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    start_holder JWC_TEMP.TXT none
    started=$(date +%s%N)
    start_app
    wait_dialog
    shown=$((($(date +%s%N) - started) / 1000000))
    echo "the dialog showed $shown ms after the start"
    [ "$shown" -ge 3000 ] || fail "the dialog showed $shown ms after the start: the load did not wait"
    press_ok
    expect_refused '読み込めなかった'
    ;;

  # A scanner or sync client holds the transfer file, sharing nothing, from
  # before the start until about 0.3 s or 1.5 s after kx38's window exists
  # (the window is made before the file is read and shown after it): the
  # load waits for it, and the run goes on as usual.
  start_held_300ms | start_held_1500ms)
    ms=${case_name#start_held_}
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    start_holder JWC_TEMP.TXT none "${ms%ms}" start
    start_app
    wait_dialog
    wait "$holder_pid" || true
    holder_pid=""
    [ -e "$dir/JWC_TEMP.TXT.contended" ] || fail "the load did not have to wait for the holder"
    press_ok
    wait_exit
    temp_outcome new
    dat_outcome new
    no_leftovers
    ;;

  # A scanner or sync client holds a file for a moment while OK saves: with
  # or without delete sharing, for about 0.3 s or 1.5 s from the moment the
  # save begins. The save waits for it, and the answer and the settings land
  # as usual.
  temp_held_none_300ms | temp_held_none_1500ms | temp_held_delete_300ms | \
    temp_held_delete_1500ms | dat_held_none_300ms | dat_held_none_1500ms | \
    dat_held_delete_300ms | dat_held_delete_1500ms)
    IFS=_ read -r which _ share ms <<<"$case_name"
    file=JWC_TEMP.TXT
    [ "$which" = dat ] && file=kx38.dat
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    start_app
    wait_dialog
    start_holder "$file" "$share" "${ms%ms}"
    press_ok
    wait_exit
    wait "$holder_pid" || true
    holder_pid=""
    [ -e "$dir/$file.contended" ] || fail "the save did not have to wait for the holder"
    temp_outcome new
    dat_outcome new
    no_leftovers
    ;;

  # The transfer file held for good, once the dialog is up: the answer cannot
  # be put in place, the user is told after about three seconds, and both
  # files stay as they were, as after Cancel.
  temp_held_none_forever | temp_held_delete_forever)
    IFS=_ read -r _ _ share _ <<<"$case_name"
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    start_app
    wait_dialog
    start_holder JWC_TEMP.TXT "$share"
    started=$(date +%s%N)
    press_ok
    expect_message '使用中'
    told=$((($(date +%s%N) - started) / 1000000))
    echo "told $told ms after OK"
    # One wait of three seconds, and the time to make the answer and to see
    # the message; a second wait would take three seconds more.
    [ "$told" -lt 5500 ] || fail "the message came $told ms after OK: more than one wait"
    refused
    ;;

  # The settings file held for good: the answer has landed, so nothing is
  # said; the old settings stay whole, or go where the holder lets them be
  # deleted (the next run then starts from the defaults).
  dat_held_none_forever | dat_held_delete_forever)
    IFS=_ read -r _ _ share _ <<<"$case_name"
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    start_app
    wait_dialog
    start_holder kx38.dat "$share"
    press_ok
    wait_exit
    stop_holder
    temp_outcome new
    if [ "$share" = none ]; then dat_outcome old; else dat_outcome old gone; fi
    no_leftovers
    ;;

  # The folder is read-only: nothing can be created, replaced or deleted.
  read_only_folder)
    can_mount || { echo "SKIP: mounting needs root"; exit 77; }
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    mount --bind "$dir" "$dir"
    mounted=$dir
    mount -o remount,ro,bind "$dir"
    start_app
    wait_dialog
    press_ok
    expect_refused '書き込み'
    ;;

  # The disk fills while the answer is written: the half-written answer is
  # removed, the user is told, and both files stay as they were.
  disk_full)
    can_mount || { echo "SKIP: mounting needs root"; exit 77; }
    mount -t tmpfs -o size=8m tmpfs "$dir"
    mounted=$dir
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    # Leave 16 KB: far less than the answer, enough for the settings.
    free_kb=$(df -k --output=avail "$dir" | tail -n 1 | tr -d ' ')
    head -c $(((free_kb - 16) * 1024)) /dev/zero >"$dir/filler"
    start_app
    wait_dialog
    press_ok
    expect_refused '空き容量'
    ;;

  # No room at all, not even for the temporary file: the same message, and
  # both files as they were.
  disk_full_settings)
    can_mount || { echo "SKIP: mounting needs root"; exit 77; }
    mount -t tmpfs -o size=8m tmpfs "$dir"
    mounted=$dir
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    # A second name keeps the input's pages in use after its deletion, so
    # that no room comes free for the settings either.
    ln "$dir/JWC_TEMP.TXT" "$dir/host-copy"
    head -c 16m /dev/zero >"$dir/filler" 2>/dev/null || true
    start_app
    wait_dialog
    press_ok
    expect_refused '空き容量'
    ;;

  # DLLs planted beside the exe under system names never run: each would end
  # the process with status 3 and leave a marker. WINEDEBUG shows from where
  # every DLL came.
  planted_dll)
    cp "$exe" "$dir/kx38.exe"
    for name in version uxtheme dwmapi imm32 comctl32 winmm msimg32 ole32 oleaut32 cryptbase \
      dbghelp wtsapi32 propsys textinputframework; do
      cp "$planted_dll" "$dir/$name.dll"
    done
    write_grid_fixture
    (cd "$dir" && WINEDEBUG=+loaddll exec wine "$dir/kx38.exe") </dev/null \
      >"$run/faults/$case_name.loaddll.log" 2>&1 &
    app_pid=$!
    wait_dialog
    xdotool key Escape
    wait_exit
    [ ! -e "$dir/planted-dll-was-loaded" ] || fail "a planted DLL was loaded"
    grep -q 'loaddll.*kx38\.exe' "$run/faults/$case_name.loaddll.log" || fail "no loader trace"
    # Wine names the folder it found a DLL in; what it loads must be its own
    # builtin, never the file from our folder.
    native=$(grep 'loaddll' "$run/faults/$case_name.loaddll.log" | grep -i ': native' |
      grep -vi 'kx38\.exe' || true)
    [ -z "$native" ] || fail "native DLLs loaded: $native"
    cmp -s "$dir/JWC_TEMP.TXT" "$run/faults/$case_name.orig-temp" || fail "JWC_TEMP.TXT was changed"
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
