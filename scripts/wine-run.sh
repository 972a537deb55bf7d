#!/usr/bin/env bash
# Runs a Windows program under Wine in the project's own prefix, so that tests
# never touch a user's ~/.wine. The prefix is made once (scripts/wine-prefix.sh).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
export WINEPREFIX=${KX38_WINEPREFIX:-/tmp/kx38-wineprefix-$(id -u)}
export WINEDEBUG=${WINEDEBUG:--all}
"$here/wine-prefix.sh" >/dev/null
exec wine "$@"
