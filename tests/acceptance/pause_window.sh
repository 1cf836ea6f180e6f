#!/usr/bin/env bash
# Pausing in the real window under a window manager (openbox): P holds a bout with
# "PAUSED" over the stage and P goes on; minimising the window holds it too, and
# after the window comes back the TIME readout stands still until P.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
trap 'cleanup_game; [ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null; true' EXIT

use_own_display 1024x768
openbox >/dev/null 2>&1 &
WM_PID=$!
sleep 1
make_workdir
start_game
wait_for_window 60
xdotool windowactivate --sync "$WINDOW_ID" || true
# Screenshots show the window's inside; under the manager its origin is not 0,0.
focus_game

# The bout: the TIME readout in purple at the top right.
wait_for_colour 30 pause_demo 3 0 400 16 255,255,0 50
press F1
wait_for_colour 10 pause_bout 570 0 70 16 189,0,189 10

# The readout's pixels, to tell whether it moved.
time_sum() { convert "$OUT_DIR/$1.png" -crop 70x16+570+0 +repage rgb:- | md5sum | cut -d' ' -f1; }
paused_sign() { count_colour "$1" 150 120 340 100 255,255,0; }

# P pauses: the sign shows and the time stands.
sleep 1.5
press p
sleep 0.5
screenshot pause_p1
[ "$(paused_sign pause_p1)" -gt 500 ] || fail "no PAUSED sign after P"
sleep 2.2
screenshot pause_p2
[ "$(time_sum pause_p1)" = "$(time_sum pause_p2)" ] || fail "TIME moved while paused with P"
press p
sleep 2.2
screenshot pause_p3
[ "$(paused_sign pause_p3)" -lt 50 ] || fail "the sign stays after P again"
[ "$(time_sum pause_p2)" != "$(time_sum pause_p3)" ] || fail "TIME does not go on after P"

# Minimised: the bout is held, and stays held when the window is back.
xdotool windowminimize --sync "$WINDOW_ID"
sleep 2.2
xdotool windowactivate --sync "$WINDOW_ID" || xdotool windowmap --sync "$WINDOW_ID"
focus_game
sleep 0.5
screenshot pause_m1
[ "$(paused_sign pause_m1)" -gt 500 ] || fail "no PAUSED sign after minimising"
sleep 2.2
screenshot pause_m2
[ "$(time_sum pause_m1)" = "$(time_sum pause_m2)" ] || fail "TIME moved after minimising"
press p
sleep 2.2
screenshot pause_m3
[ "$(time_sum pause_m2)" != "$(time_sum pause_m3)" ] || fail "TIME does not go on after P"

"$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
echo "pause_window: 1 passed, 0 failed"
