#!/usr/bin/env bash
# The window's scale takes the panels into account: under openbox on 1440 x 900 with
# panels of 30 px at the top and 48 px at the bottom (stand-ins that reserve their
# strips as a taskbar does) the 2x window and its title bar would run under a
# panel, so the window opens at 1x, inside the work area.  Full screen still covers
# the whole screen, panels and all, and leaving it gives the 1x window back.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
WM_PID="" PANEL_PID=""
finish() {
  [ -n "$PANEL_PID" ] && kill "$PANEL_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  cleanup_game
}
trap finish EXIT

use_own_display 1440x900
start_openbox
"$KAZERU_TEST_TOOLS/panel_strut" 30 48 &
PANEL_PID=$!
for _ in $(seq 50); do
  xprop -root _NET_WORKAREA 2>/dev/null | grep -q "= 0, 30, 1440, 822" && break
  sleep 0.1
done
xprop -root _NET_WORKAREA | grep -q "= 0, 30, 1440, 822" || fail "the panels left $(xprop -root _NET_WORKAREA)"

make_workdir
start_game
wait_for_window 60
wait_for_game_keys 60
passed=0
read -r x y w h <<<"$(window_geometry)"
[ "$w x $h" = "640 x 400" ] || fail "the window is $w x $h between the panels, not 1x"
[ "$y" -ge 30 ] && [ $((y + h)) -le 852 ] || fail "the window at $x,$y runs under a panel"
passed=$((passed + 1))

before=$(window_geometry)
alt_enter on
[ "$(window_geometry)" = "0 0 1440 900" ] || fail "full screen covers $(window_geometry), not the whole screen"
alt_enter off
[ "$(window_geometry)" = "$before" ] || fail "the window came back at $(window_geometry), not at $before"
passed=$((passed + 1))

"$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
echo "openbox_work_area: $passed passed, 0 failed"
