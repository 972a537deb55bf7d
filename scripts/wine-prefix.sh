#!/usr/bin/env bash
# Makes the Wine prefix the tests use, once: fonts, Japanese font links and the
# window settings for a display without a window manager. Idempotent: a marker
# file records a finished setup; bump its name when the setup changes.
set -euo pipefail
export WINEPREFIX=${KX38_WINEPREFIX:-/tmp/kx38-wineprefix-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
marker="$WINEPREFIX/.kx38-ready-6"
[ -f "$marker" ] && exit 0

# Debian's Wine does not find its own fonts: without these copies there is no
# Tahoma for the dialog and no Marlett for the caption buttons (they come in
# the package fonts-wine, which Wine only recommends). Without them Wine falls
# back silently, so stop here instead.
wine_fonts=/usr/share/wine/fonts
for f in tahoma.ttf marlett.ttf; do
  if [ ! -f "$wine_fonts/$f" ]; then
    echo "wine-prefix.sh: $wine_fonts/$f is missing: install fonts-wine (scripts/setup.sh)" >&2
    exit 1
  fi
done
# Made under the Japanese locale the program runs in (wine-run.sh): when Wine
# first starts under another ANSI code page than the prefix was made with, it
# writes its default font links over the ones set here, and the dialog's
# Japanese labels turn into boxes.
source "$(dirname "$0")/ja-locale.sh"
mkdir -p "$WINEPREFIX"
exec 9>"$WINEPREFIX.lock"
flock 9
[ -f "$marker" ] && exit 0
# A prefix without the current marker is made anew rather than updated: one
# made by an older set-up, or by Wine before 32-bit Wine was installed (then
# `wine` starts its 32-bit loader, which cannot start any program there:
# "could not load kernel32.dll", and an update does not mend it), or one whose
# set-up broke off.
if [ -d "$WINEPREFIX/drive_c" ]; then
  wineserver -k 2>/dev/null || true
  find "$WINEPREFIX" -mindepth 1 -delete
fi
DISPLAY= wineboot -i >/dev/null 2>&1 || true

fonts="$WINEPREFIX/drive_c/windows/Fonts"
mkdir -p "$fonts"
cp -f "$wine_fonts"/* "$fonts/"
cjk=""
for f in /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
         /usr/share/fonts/noto-cjk/NotoSansCJK-Regular.ttc; do
  if [ -f "$f" ]; then cjk=$f; break; fi
done
[ -n "$cjk" ] && ln -sf "$cjk" "$fonts/NotoSansCJK-Regular.ttc"

# GDI draws Japanese in Tahoma through font linking; EDIT controls lay text out
# through Uniscribe, whose fallback ignores font links and has its own table
# keyed by script tag in hex ('hani' = 0x696e6168, 'kana' = 0x616e616b).
# Managed=N/Decorated=N: Wine draws the caption itself and places windows
# where the program asks, as there is no window manager.
reg="$WINEPREFIX/kx38-setup.reg"
# REG_MULTI_SZ as hex(7): in a REGEDIT4 file Wine reads the bytes as ANSI.
link="hex(7):$(printf '%s\0\0' 'NotoSansCJK-Regular.ttc,Noto Sans CJK JP' | od -An -tx1 -v |
  tr -s ' \n' ',' | sed 's/^,//; s/,$//')"
cat >"$reg" <<REG
REGEDIT4

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontLink\\SystemLink]
"Tahoma"=$link
"MS Shell Dlg"=$link
"MS Shell Dlg 2"=$link
"Microsoft Sans Serif"=$link

[HKEY_CURRENT_USER\\Software\\Wine\\Uniscribe\\Fallback]
"696e6168"="Noto Sans CJK JP"
"616e616b"="Noto Sans CJK JP"

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Managed"="N"
"Decorated"="N"
REG
DISPLAY= wine regedit /S "$(winepath -w "$reg")" >/dev/null 2>&1
# Wait for the set-up's server to end; a 32-bit prefix's services sometimes
# linger for good, so after a minute the set-up's own server is ended.
timeout 60 wineserver -w || wineserver -k || true
touch "$marker"
