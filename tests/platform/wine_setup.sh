#!/usr/bin/env bash
# wine_setup.sh PREFIX [EXE]: makes the wine prefix the Windows tests run in, once
# (wine's first start is slow). The test X servers have no window manager, so
# wine is told not to wait for one: otherwise hiding a full-screen window
# waits two seconds for a manager to withdraw it. Exits 77 when wine is absent
# or EXE, the Windows executable the prefix is for, was not built.
set -eu
prefix=$1
exe=${2:-}
if [[ -n "$exe" && ! -f "$exe" ]]; then
    echo "skipped: $exe was not built, so no wine prefix is needed"
    exit 77
fi
command -v wine >/dev/null && command -v wineboot >/dev/null || { echo "wine is not installed"; exit 77; }
# No Mono or Gecko: the game needs neither, and their installers would ask.
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY
if [[ ! -f "$prefix/.velmora-ready" ]]; then
    wineboot -i >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
    wineserver -w
    touch "$prefix/.velmora-ready"
fi
echo "wine prefix ready: $prefix"
