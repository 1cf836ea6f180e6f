#!/usr/bin/env bash
# Runs one acceptance script on an X server of its own, so that scripts running side
# by side never see each other's windows, keys or pointer.  Usage: own_display.sh
# COMMAND...; the exit status is the command's.
set -uo pipefail
fifo=$(mktemp -u /tmp/kazeru-xvfb.XXXXXX)
mkfifo "$fifo"
# Xvfb picks a free display number itself and writes it to the pipe.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
xvfb=$!
n=""
read -r -t 10 n <"$fifo" || true
rm -f "$fifo"
if [ -z "$n" ]; then
  kill "$xvfb" 2>/dev/null
  echo "FAIL: no X server of the test's own" >&2
  exit 1
fi
export DISPLAY=":$n"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
"$@"
status=$?
kill "$xvfb" 2>/dev/null
wait "$xvfb" 2>/dev/null
exit "$status"
