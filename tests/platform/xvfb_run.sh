#!/usr/bin/env bash
# xvfb_run.sh WxH COMMAND...: runs COMMAND on a private Xvfb screen of that size
# and stops the server afterwards. Xvfb picks a free display number itself
# (-displayfd), so tests can run side by side. Exits 77 (skipped) only when Xvfb
# is not installed.
set -u
size=$1
shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed"; exit 77; }

fifo=$(mktemp -u)
mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset 3>"$fifo" 2>/dev/null &
xvfb=$!
read -r -t 20 number <"$fifo"
rm -f "$fifo"
if [[ -z "${number:-}" ]]; then
    echo "Xvfb did not start"
    kill "$xvfb" 2>/dev/null
    exit 1
fi
export DISPLAY=":$number"
"$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit $status
