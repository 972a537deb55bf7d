#!/usr/bin/env bash
# End-to-end cases: each runs the real kx38.exe under Wine in a fresh folder
# beside a JWC_TEMP.TXT, on the display that session.sh started, and drives it
# with real keystrokes.
#   cases.sh CASE KX38_EXE INSPECT_EXE RUNDIR [PACKAGE_ZIP]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
case_name=$1
exe=$2
inspect_exe=$3
run=$4
package_zip=${5:-}
source "$run/env" 2>/dev/null  # bash itself warns about the private locale

source "$(dirname "$0")/app-control.sh"
dir="$run/cases/$case_name"
rm -rf "$dir"
mkdir -p "$dir"
cp "$exe" "$dir/kx38.exe"
app_pid=""
dialog=""

# Ends our own kx38 if a check failed while it was still running.
cleanup() {
  end_if_running "$app_pid"
}
trap cleanup EXIT

# Two segments crossing at (50, 50), as Jw_cad writes them (CR LF).
write_cross_fixture() {
  printf '%s\r\n' 'hk 0' 'hs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100' \
    'lg0' 'ly0' 'lc1' 'lt1' 'lw0' ' 0 0 100 100' ' 0 100 100 0' >"$dir/JWC_TEMP.TXT"
  cp "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig"
}

# Eight settings lines: left, top, colour, line type, width, radius 1, 2, 3.
write_settings() {
  printf '%s\r\n' "$@" >"$dir/kx38.dat"
  cp "$dir/kx38.dat" "$dir/kx38.dat.orig"
}

# The directives of a batch file as the host takes them from the file itself:
# its lines that begin with "REM #", in order, up to "#e"; every other line
# (the description, @echo off, remarks, commands) is passed over.
host_directives() {  # batch file (CP932, CR LF)
  iconv -f CP932 -t UTF-8 "$1" | tr -d '\r' | sed -n 's/^REM \(#.*\)$/\1/p' | sed '/^#e$/q'
}

# What cmd printed while it ran the batch file ($dir/wine.log) holds none of
# its lines: echo was off before the first directive.
nothing_echoed() {
  ! LC_ALL=C grep -aiq 'rem ' "$dir/wine.log" || {
    cat "$dir/wine.log"
    fail "cmd printed lines of the batch file"
  }
}

start_app() {  # [working directory]
  (cd "${1:-$dir}" && exec wine "$dir/kx38.exe") </dev/null >"$dir/wine.log" 2>&1 &
  app_pid=$!
}

# Waits (bounded) until a second window with the title shows: the message box.
wait_message_box() {
  for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | wc -l)" -ge 2 ] && return 0
    sleep 0.2
  done
  fail "no message box appeared"
}

still_running() {
  sleep 0.5
  kill -0 "$app_pid" 2>/dev/null || fail "kx38 ended although it should not have"
}

keys() { xdotool key --delay 80 "$@"; }

inspect() { wine "$inspect_exe" "$1" </dev/null 2>/dev/null | tr -d '\r'; }

# Puts a text, given as hexadecimal UTF-16 units, into the control of that id.
set_text() { wine "$inspect_exe" settext "$@" </dev/null >/dev/null 2>&1 || fail "could not set the text of control $1"; }

files_unchanged() {
  cmp -s "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig" || fail "JWC_TEMP.TXT was changed"
  if [ -f "$dir/kx38.dat.orig" ]; then
    cmp -s "$dir/kx38.dat" "$dir/kx38.dat.orig" || fail "kx38.dat was changed"
  else
    [ ! -e "$dir/kx38.dat" ] || fail "kx38.dat was written"
  fi
}

# A rewritten transfer file with circles at the crossing, and a settings file.
files_written() {
  cmp -s "$dir/JWC_TEMP.TXT" "$dir/JWC_TEMP.orig" && fail "JWC_TEMP.TXT was not rewritten"
  grep -q '^ci 50 50 ' "$dir/JWC_TEMP.TXT" || {
    cat "$dir/JWC_TEMP.TXT"
    fail "no circle at the crossing (50, 50)"
  }
  [ -f "$dir/kx38.dat" ] || fail "kx38.dat was not written"
  [ "$(tr -d '\r' <"$dir/kx38.dat" | wc -l)" -eq 8 ] || fail "kx38.dat does not hold eight lines"
}

case $case_name in
  # Every way of closing without OK writes nothing: Escape, Alt+N (Cancel),
  # Alt+F4 (the close box's system command).
  close_escape | close_alt_n | close_alt_f4)
    declare -A close_key=([close_escape]=Escape [close_alt_n]=alt+n [close_alt_f4]=alt+F4)
    write_cross_fixture
    write_settings 50 50 0 0 0 10 0 0
    start_app
    wait_dialog
    keys "${close_key[$case_name]}"
    wait_exit
    files_unchanged
    ;;

  # OK with an empty radius 1: the message, then the dialog stays open with the
  # focus in the radius box; nothing is written.
  empty_radius)
    write_cross_fixture
    start_app
    wait_dialog
    # Tab from the first list to radius 1 (Tab selects an edit's text), clear it.
    keys Tab Tab Tab BackSpace Return
    wait_message_box
    message=$(inspect message)
    printf '%s\n' "$message"
    # Centred on the 1280 x 800 screen within a pixel of rounding; no icon.
    diff <(printf '%s\n' "$message" | sed 's/centre-offset=-\{0,1\}[01],-\{0,1\}[01] /centred /') - <<EXPECTED ||
message "$title" centred owned
  Button "OK"
  Static "半径値を入力して下さい"
EXPECTED
      fail "the message box differs"
    keys Return
    still_running
    focus=$(inspect dialog | grep '^focus:')
    [ "$focus" = 'focus: Edit 48,80 105x21 ""' ] || fail "focus after the message: $focus"
    files_unchanged
    keys Escape
    wait_exit
    files_unchanged
    ;;

  # Enter in the last radius box acts as OK.
  ok_enter)
    write_cross_fixture
    start_app
    wait_dialog
    keys Tab Tab Tab Tab Tab 3 Return
    wait_exit
    files_written
    # Radii are drawing-size mm, scaled by the layer group's scale (1:100).
    grep -q $'^ci 50 50 300\r$' "$dir/JWC_TEMP.TXT" || fail "no circle of radius 3"
    head -c 3 "$dir/kx38.dat" | cmp -s - <(printf '\xef\xbb\xbf') || fail "kx38.dat has no UTF-8 mark"
    [ "$(sed -n 8p "$dir/kx38.dat" | tr -d '\r')" = 3 ] || fail "radius 3 not remembered"
    ;;

  # Radii as a Japanese input method leaves them: "１０" in radius 1 and "２．５"
  # in radius 2, put in through the window since keystrokes cannot type them.
  full_width)
    write_cross_fixture
    start_app
    wait_dialog
    set_text 1010 FF11 FF10      # radius 1
    set_text 1013 FF12 FF0E FF15 # radius 2
    shown=$(inspect dialog)
    grep -q '^  Edit 48,80 .* "１０"$' <<<"$shown" || fail "radius 1 does not show １０"
    grep -q '^  Edit 48,104 .* "２．５"$' <<<"$shown" || fail "radius 2 does not show ２．５"
    keys Return
    wait_exit
    files_written
    # Both circles at the crossing, scaled by the layer group's 1:100, and no more.
    circles=$(grep '^ci ' "$dir/JWC_TEMP.TXT" | tr -d '\r')
    [ "$circles" = $'ci 50 50 1000\nci 50 50 250' ] || {
      cat "$dir/JWC_TEMP.TXT"
      fail "the circles of radii １０ and ２．５ are not in the answer"
    }
    # The settings keep the numbers, not the typed texts.
    [ "$(sed -n '6,7p' "$dir/kx38.dat" | tr -d '\r' | paste -sd' ')" = '10 2.5' ] ||
      fail "radii not remembered as numbers: $(sed -n '6,7p' "$dir/kx38.dat")"
    ;;

  # Enter in the read-only memo (reached by a click, never by Tab) is no input
  # there: it presses the default button.
  memo_enter)
    write_cross_fixture
    write_settings 40 40 0 0 0 10 0 0
    start_app
    wait_dialog
    read -r ox oy < <(inspect dialog | sed -n 's/^position .* client-origin \([0-9-]*\),\([0-9-]*\)$/\1 \2/p')
    xdotool mousemove $((ox + 360)) $((oy + 60)) click 1
    focus=$(inspect dialog | grep '^focus:' | cut -d' ' -f2-4)
    [ "$focus" = "Edit 273,8 209x144" ] || fail "the click did not focus the memo: $focus"
    keys Return
    wait_exit
    files_written
    ;;

  # Started from another working directory, the tool still works beside its exe.
  other_directory)
    write_cross_fixture
    elsewhere="$dir/elsewhere"
    mkdir -p "$elsewhere"
    start_app "$elsewhere"
    wait_dialog
    keys Tab Tab Return  # Enter in the width box
    wait_exit
    files_written
    [ -z "$(ls -A "$elsewhere")" ] || fail "files appeared in the working directory: $(ls "$elsewhere")"
    ;;

  # The running dialog seen from outside, against the expected layout.
  layout)
    write_cross_fixture
    write_settings 120 80 3 0 25 2.5 0 0
    start_app
    wait_dialog
    inspect dialog >"$dir/dialog.txt"
    diff -u "$here/expected-dialog.txt" "$dir/dialog.txt" || fail "the dialog differs from the expected layout"
    keys Escape
    wait_exit
    ;;

  # A stored position off every screen is moved onto the nearest one; the
  # screen is 1280 x 800 and the window 493 x 239 with Wine's own frame.
  off_screen)
    write_cross_fixture
    write_settings 5000 -4000 0 0 0 10 0 0
    start_app
    wait_dialog
    seen=$(inspect dialog)
    window=$(printf '%s\n' "$seen" | sed -n 's/^position //p')
    # On a mismatch, the window's size and what Wine tells a program of the
    # screen: the window is placed from those.
    [ "${window%% *}" = "787,0" ] ||
      fail "off-screen position became: $window; client $(printf '%s\n' "$seen" | sed -n 's/^form .* client=\([^ ]*\).*/\1/p');" \
        "screens: $(inspect screens | tr '\n' ' ')"
    keys Escape
    wait_exit
    files_unchanged
    ;;

  # Stored while a monitor stood left of this one: only 93 of the window's
  # 493 pixels, less than a third of the title bar, would show, so the window
  # moves to the screen's left edge and keeps its height.
  title_bar_reachable)
    write_cross_fixture
    write_settings -400 100 0 0 0 10 0 0
    start_app
    wait_dialog
    position=$(inspect dialog | sed -n 's/^position \([^ ]*\).*/\1/p')
    [ "$position" = "0,100" ] || fail "a window showing 93 pixels of its title bar stayed at: $position"
    keys Escape
    wait_exit
    files_unchanged
    ;;

  # The faces the controls really draw with, seen from inside the dialog's
  # process: Tahoma for every control, and the Japanese characters drawn by
  # the font linked to it, not by a fallback.
  fonts)
    write_cross_fixture
    write_settings 20 20 0 0 0 10 0 0
    start_app
    wait_dialog
    inspect fonts | grep -v '^caption' >"$dir/fonts.txt" || fail "no report on the fonts"
    diff -u "$here/expected-fonts.txt" "$dir/fonts.txt" || fail "the controls draw in other fonts"
    keys Escape
    wait_exit
    ;;

  # A picture of the dialog, kept as an artefact; its colours checked, and the
  # caption buttons' glyphs, which only Marlett draws as a bar and a cross.
  screenshot)
    write_cross_fixture
    write_settings 20 20 0 0 0 10 0 0
    start_app
    wait_dialog
    sleep 1  # the first paint of every control
    shot="$run/kx38-dialog.png"
    xwd -silent -root -display "$DISPLAY" | convert xwd:- "$shot"
    read -r wx wy ox oy < <(inspect dialog |
      sed -n 's/^position \([0-9-]*\),\([0-9-]*\) client-origin \([0-9-]*\),\([0-9-]*\)$/\1 \2 \3 \4/p')
    [ -n "${oy:-}" ] || fail "no client origin"
    read -r cx cy cw ch bw < <(inspect fonts |
      sed -n 's/^caption \([0-9-]*\),\([0-9-]*\) \([0-9]*\)x\([0-9]*\) button \([0-9]*\)x.*/\1 \2 \3 \4 \5/p')
    [ -n "${bw:-}" ] || fail "no caption"
    keys Escape
    wait_exit
    echo "Screenshot of the dialog: $shot"
    # Share of a colour in a rectangle of the client area (x y w h), in percent.
    share() {
      convert "$shot" -crop "$3x$4+$((ox + $1))+$((oy + $2))" +repage -fill black +opaque "$5" \
        -fill white -opaque "$5" -format '%[fx:round(100*mean)]' info:
    }
    # The program's icon (a blue cross in a red ring) in the caption's corner;
    # WM_GETICON does not answer another process under Wine, the picture does.
    icon_pixels() {
      convert "$shot" -crop "24x24+$wx+$wy" txt:- | grep -ci "$1" || true
    }
    [ "$(icon_pixels '#C80000')" -ge 10 ] && [ "$(icon_pixels '#0000A0')" -ge 10 ] ||
      fail "the caption does not show the program's icon"
    # A bare stretch of the form, and the memo's inside beside its scroll bar.
    [ "$(share 205 0 60 54 'rgb(192,220,192)')" -eq 100 ] || fail "the form's background is not rgb(192,220,192)"
    [ "$(share 275 10 186 140 'rgb(187,235,244)')" -ge 60 ] || fail "the memo's background is not rgb(187,235,244)"
    # The buttons sit at the caption's right end: a strip of three of them.
    strip=$((3 * bw + 8))
    glyphs=$(convert "$shot" -crop "${strip}x$ch+$((cx + cw - strip))+$cy" +repage txt:- |
      awk -f "$here/caption-glyphs.awk")
    [ "$glyphs" = "minimize=bar close=cross" ] ||
      fail "the caption buttons are not drawn in Marlett: $glyphs"
    ;;

  # As the host starts it: cmd runs kx38.bat from the unpacked package, whose
  # folder also holds the transfer file (#cd); the batch waits for the dialog.
  batch_file)
    [ -f "$package_zip" ] || fail "no package zip given"
    write_cross_fixture
    unzip -q "$package_zip" -d "$dir/unpacked"
    pkg="$dir/unpacked/kx38"
    cp "$dir/JWC_TEMP.TXT" "$pkg/JWC_TEMP.TXT"
    (cd "$pkg" && exec wine cmd /c kx38.bat) </dev/null >"$dir/wine.log" 2>&1 &
    app_pid=$!
    wait_dialog
    keys Return
    wait_exit
    grep -q $'^ci 50 50 1000\r$' "$pkg/JWC_TEMP.TXT" || {
      cat "$pkg/JWC_TEMP.TXT"
      fail "the batch run wrote no circle at (50, 50)"
    }
    [ -f "$pkg/kx38.dat" ] || fail "kx38.dat was not written beside the exe"
    # The file cmd ran still gives the host every directive, in order.
    diff <(host_directives "$pkg/kx38.bat") <(printf '%s\n' '#jww' '#cd' '#zw' '#h1' \
      '#hc 交点に円を作図する線分を範囲選択して下さい' '#e') ||
      fail "the host would not read the directives of kx38.bat"
    nothing_echoed
    ;;

  # cmd waits for the windowed exe that the batch file names, so the host reads
  # the file back only after the exe has ended. A copy of the batch file with
  # one line after the exe's keeps what the host would read at that moment:
  # while the dialog is open, cmd has not returned and that line has not run;
  # after OK, it saw the answer.
  batch_waits)
    [ -f "$package_zip" ] || fail "no package zip given"
    write_cross_fixture
    unzip -q "$package_zip" -d "$dir/unpacked"
    pkg="$dir/unpacked/kx38"
    cp "$dir/JWC_TEMP.TXT" "$pkg/JWC_TEMP.TXT"
    seen="$pkg/seen-after-exe.txt"
    LC_ALL=C awk '{ print }
      /kx38\.exe"\r$/ { print "copy /y \"%~dp0JWC_TEMP.TXT\" \"%~dp0seen-after-exe.txt\" >nul\r"; n++ }
      END { exit n != 1 }' "$pkg/kx38.bat" >"$pkg/kx38-marked.bat" ||
      fail "not exactly one line of kx38.bat runs kx38.exe"
    (cd "$pkg" && exec wine cmd /c kx38-marked.bat) </dev/null >"$dir/wine.log" 2>&1 &
    app_pid=$!
    # Not wait_dialog, which counts on cmd still running. A batch that did not
    # wait would leave the dialog open after cmd ended: on a failure it is
    # closed here, so that no later case finds it.
    trap 'end_if_running "$app_pid"; [ -z "$dialog" ] || keys Escape' EXIT
    focused=""
    for _ in $(seq 1 300); do
      dialog=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -n 1 || true)
      [ -n "$dialog" ] && [ "$(xdotool getwindowfocus 2>/dev/null)" = "$dialog" ] && focused=yes && break
      sleep 0.2
    done
    [ -n "$focused" ] || fail "the dialog did not appear"
    sleep 1
    [ ! -e "$seen" ] || fail "the batch went on while the dialog was open"
    kill -0 "$app_pid" 2>/dev/null || fail "cmd returned while the dialog was open"
    keys Return
    wait_exit
    dialog=""
    [ -f "$seen" ] || fail "the line after kx38.exe did not run"
    grep -q $'^ci 50 50 1000\r$' "$seen" || {
      cat "$seen"
      fail "the batch went on before the answer was written"
    }
    nothing_echoed
    ;;

  *)
    fail "unknown case $case_name"
    ;;
esac
echo "PASS: $case_name"
