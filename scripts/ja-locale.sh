# Sourced: selects the ja_JP.UTF-8 locale, building it into a private folder
# when the system has none.
if ! locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  export LOCPATH=${KX38_LOCPATH:-/tmp/kx38-locale-$(id -u)}
  if [ ! -d "$LOCPATH/ja_JP.UTF-8" ]; then
    mkdir -p "$LOCPATH"
    localedef -i ja_JP -f UTF-8 "$LOCPATH/ja_JP.UTF-8" >/dev/null 2>&1 || true
  fi
fi
# Bash itself cannot see a private locale and would warn; programs can.
{ export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8; } 2>/dev/null
