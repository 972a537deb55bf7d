#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix, so that tests
# never touch a user's ~/.wine. The ANSI code page comes from the Unix locale:
# a Japanese UTF-8 locale (built privately when the system lacks it) gives the
# host's code page 932.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${KX38_WINEPREFIX:-/tmp/kx38-wineprefix-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
source "$here/ja-locale.sh"
"$here/wine-prefix.sh" >/dev/null
exec wine "$@"
