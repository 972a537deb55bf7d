#!/usr/bin/env bash
# Faults on the write path, with the real kx38.exe under Wine on the display
# that session.sh started: OK is pressed while the transfer file cannot be
# replaced in the usual way. Whatever happens, kx38 ends normally and leaves
# each of its files complete (the new one or the untouched old one) or gone,
# never cut short, and no temporary file behind.
#   faults.sh CASE KX38_EXE HOLDER_EXE PLANTED_DLL RUNDIR
# Cases that need root (mounts) exit 77, which ctest reports as skipped.
set -euo pipefail
case_name=$1
exe=$2
holder_exe=$3
planted_dll=$4
run=$5
source "$run/env" 2>/dev/null  # bash itself warns about the private locale

source "$(dirname "$0")/app-control.sh"
dir="$run/faults/$case_name"
app_pid=""
holder_pid=""
mounted=""

cleanup() {
  if [ -n "$app_pid" ] && kill -0 "$app_pid" 2>/dev/null; then kill "$app_pid" 2>/dev/null || true; fi
  if [ -n "$holder_pid" ]; then
    touch "$dir/JWC_TEMP.TXT.release" 2>/dev/null || true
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

no_leftovers() {
  local left
  left=$(find "$dir" -maxdepth 1 -name '*kx38tmp*' | head -n 3)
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
  # A read-only transfer file: it cannot be replaced, so it is removed rather
  # than handed back as if it were the answer.
  read_only_file)
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    chmod a-w "$dir/JWC_TEMP.TXT"
    start_app
    wait_dialog
    press_ok
    wait_exit
    temp_outcome gone
    dat_outcome new
    no_leftovers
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

  # Another program holds the transfer file open without sharing: it can be
  # neither read nor replaced nor deleted, so it stays as it was.
  held_open)
    cp "$exe" "$dir/kx38.exe"
    write_grid_fixture
    (cd "$dir" && exec wine "$holder_exe" 'JWC_TEMP.TXT') </dev/null >/dev/null 2>&1 &
    holder_pid=$!
    for _ in $(seq 1 150); do
      [ -e "$dir/JWC_TEMP.TXT.held" ] && break
      kill -0 "$holder_pid" 2>/dev/null || fail "the holder could not open the file"
      sleep 0.2
    done
    [ -e "$dir/JWC_TEMP.TXT.held" ] || fail "the holder did not take the file"
    start_app
    wait_dialog
    press_ok
    wait_exit
    touch "$dir/JWC_TEMP.TXT.release"
    wait "$holder_pid" || true
    holder_pid=""
    rm -f "$dir/JWC_TEMP.TXT.held" "$dir/JWC_TEMP.TXT.release"
    # Nothing could be read, so a replacement would hold no circles at all.
    if [ -e "$dir/JWC_TEMP.TXT" ] && ! cmp -s "$dir/JWC_TEMP.TXT" "$run/faults/$case_name.orig-temp"; then
      [ "$(tr -d '\r' <"$dir/JWC_TEMP.TXT" | tr '\n' ' ')" = "lg0 ly0 lc1 lt1 " ] ||
        fail "JWC_TEMP.TXT is damaged"
      echo "JWC_TEMP.TXT: replaced by the (empty) answer"
    else
      temp_outcome old gone
    fi
    dat_outcome new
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
    wait_exit
    temp_outcome old
    dat_outcome old
    no_leftovers
    ;;

  # The disk fills while the answer is written: the half-written answer and
  # the host's input are both removed; the small settings file still fits.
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
    wait_exit
    temp_outcome gone
    dat_outcome new old gone
    no_leftovers
    ;;

  # No room at all, not even for the settings file: both files go.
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
    wait_exit
    temp_outcome gone
    dat_outcome gone
    no_leftovers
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
