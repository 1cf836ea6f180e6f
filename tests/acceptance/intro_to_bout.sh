#!/usr/bin/env bash
# From start to a bout as a player sees it: the title over the fist, the demo stage
# with its yellow prompt, and after F1 a bout with the time and both scoreboards.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
trap cleanup_game EXIT

make_workdir
start_game
wait_for_window 60
focus_game

# The title: the credit line is written in white into the intro picture at y = 110.
wait_for_colour 20 intro_title 100 105 440 30 255,255,255 20

# The demo: the prompt in yellow at the top left, over the stage.
wait_for_colour 30 intro_demo 3 0 400 16 255,255,0 50

# F1: a bout.  The time in purple at the right edge; the scoreboards' labels.
press F1
wait_for_colour 10 intro_bout 570 0 70 16 189,0,189 10
[ "$(count_colour intro_bout 3 0 400 16 255,255,0)" -eq 0 ] || fail "the demo prompt is still shown in the bout"
[ "$(count_colour intro_bout 10 0 150 20 230,230,230)" -gt 0 ] || fail "no WHITE scoreboard"
[ "$(count_colour intro_bout 200 0 150 20 230,0,0)" -gt 0 ] || fail "no RED scoreboard"
# Both fighters on the floor in their gi: WHITE on the left, RED on the right.
[ "$(count_colour intro_bout 60 284 200 106 205,205,205)" -gt 200 ] || fail "no WHITE fighter"
[ "$(count_colour intro_bout 380 284 260 106 207,3,7)" -gt 200 ] || fail "no RED fighter"

"$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
echo "intro_to_bout: 1 passed, 0 failed"
