#!/usr/bin/env bash
# Pausing in the real window under a window manager (openbox): P holds a bout with
# "PAUSED" over the stage and P goes on; minimising the window holds it too, and
# after the window comes back the TIME readout stands still until P.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
trap '[ -n "${WM_PID:-}" ] && kill "$WM_PID" 2>/dev/null || true; cleanup_game' EXIT

use_own_display 1024x768
start_openbox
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

# The bout is held ($2 says by what): "PAUSED" shows, and TIME stands for two seconds.
# Screenshots NAME1 and NAME2.
stays_held() {
  screenshot "${1}1"
  [ "$(paused_sign "${1}1")" -gt 500 ] || fail "no PAUSED sign after $2"
  sleep 2.2
  screenshot "${1}2"
  [ "$(time_sum "${1}1")" = "$(time_sum "${1}2")" ] || fail "TIME moved while held by $2"
}
# P goes on: the sign goes and TIME moves again (screenshot NAME3).
goes_on_with_p() {
  press p
  sleep 2.2
  screenshot "${1}3"
  [ "$(paused_sign "${1}3")" -lt 50 ] || fail "the sign stays after P ($2)"
  [ "$(time_sum "${1}2")" != "$(time_sum "${1}3")" ] || fail "TIME does not go on after P ($2)"
}

# P pauses.
sleep 1.5
press p
sleep 0.5
stays_held pause_p "P"
goes_on_with_p pause_p "P"

# Minimised: the bout is held, and stays held when the window is back.  On a busy
# machine the manager may not yet take the activation: tried again, and mapping
# the window is the manager's other way to bring it back.
xdotool windowminimize --sync "$WINDOW_ID"
sleep 2.2
for _ in $(seq 10); do
  xdotool windowactivate --sync "$WINDOW_ID" 2>/dev/null && break
  xdotool windowmap --sync "$WINDOW_ID" 2>/dev/null && break
  sleep 0.5
done
xwininfo -id "$WINDOW_ID" | grep -q "IsViewable" || fail "the minimised window did not come back"
focus_game
sleep 0.5
stays_held pause_m "minimising"
goes_on_with_p pause_m "minimising"

"$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
echo "pause_window: 1 passed, 0 failed"
