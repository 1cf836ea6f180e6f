#!/usr/bin/env bash
# The real binary opens a 640 x 400 window titled Kazeru, keeps running, and ends
# with exit code 0, writing its settings, when the window is asked to close.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
trap cleanup_game EXIT

make_workdir
start_game
wait_for_window 60
geometry=$(xdotool getwindowgeometry "$WINDOW_ID" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "640x400" ] || fail "window is $geometry, not 640x400"
sleep 2
kill -0 "$GAME_PID" 2>/dev/null || fail "the game stopped on its own"
screenshot smoke_window
"$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
[ -f "$WORK_DIR/settings.dat" ] || fail "no settings.dat after the close"
echo "smoke_window: 1 passed, 0 failed"
