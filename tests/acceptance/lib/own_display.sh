#!/usr/bin/env bash
# Runs a command on an X server of its own, so that acceptance scripts running side by
# side never see each other's windows, keys or pointer, and the test command has a
# display where there is none.  Usage: own_display.sh COMMAND...; the exit status is
# the command's.
source "$(dirname "$0")/common.bash"
use_own_display 1024x768
set +e
"$@"
status=$?
kill "$OWN_XVFB_PID" 2>/dev/null
wait "$OWN_XVFB_PID" 2>/dev/null
exit "$status"
