#!/usr/bin/env bash
# The game under a window manager, as a player has it on a desktop: openbox on a
# 1920 x 1080 screen.  The window says whose it is (WM_CLASS, _NET_WM_PID); ALT+ENTER
# makes it the manager's full screen (_NET_WM_STATE_FULLSCREEN over the whole screen,
# keyboard and pointer not grabbed) in which F1 starts a bout; ALT+ENTER again gives
# the window back where it was.  The manager's own full screen (as its key for it
# gives, here wmctrl) is followed: the picture fills the screen and the window comes
# back where it was, and the game's flag follows it.  The manager's close (wmctrl -c)
# ends the game in order, with the files saved and the flag kept.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
WM_PID=""
finish() {
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  cleanup_game
}
trap finish EXIT

use_own_display 1920x1080
start_openbox

make_workdir
start_game
wait_for_window 60
wait_for_game_keys 60
passed=0

xprop -id "$WINDOW_ID" WM_CLASS | grep -qF 'WM_CLASS(STRING) = "kazeru", "Kazeru"' ||
  fail "WM_CLASS is $(xprop -id "$WINDOW_ID" WM_CLASS)"
[ "$(xprop -id "$WINDOW_ID" _NET_WM_PID | sed -n 's/.* = //p')" = "$GAME_PID" ] ||
  fail "_NET_WM_PID is $(xprop -id "$WINDOW_ID" _NET_WM_PID), not $GAME_PID"
xprop -id "$WINDOW_ID" WM_HINTS | grep -q "bitmap id # to use for icon" || fail "the window has no icon"
icons=$(xprop -id "$WINDOW_ID" _NET_WM_ICON | grep -o "Icon ([0-9]* x [0-9]*)" | tr '\n' ' ')
[ "$icons" = "Icon (16 x 16) Icon (24 x 24) Icon (32 x 32) Icon (48 x 48) Icon (64 x 64) " ] ||
  fail "_NET_WM_ICON holds: ${icons:-nothing}"
passed=$((passed + 1))

# Put somewhere of its own first, so that "back where it was" is not the manager's
# own choice of place.
wmctrl -i -r "$WINDOW_ID" -e 0,100,60,-1,-1
sleep 0.5
before=$(window_geometry)
[ "${before#* * }" = "1280 800" ] || fail "the window is $before, not 2x on 1920 x 1080"

alt_enter on
[ "$(window_geometry)" = "0 0 1920 1080" ] || fail "full screen covers $(window_geometry), not the whole screen"
grabs=$("$KAZERU_TEST_TOOLS/grab_check") || fail "full screen holds a grab: $grabs"
passed=$((passed + 1))

# The keys reach the game in full screen: once the demo shows its yellow prompt, F1
# starts a bout (the time in purple at the picture's top right; the picture at 2x
# centred in black).
wait_for_colour 40 openbox_demo $((320 + 3 * 2)) 140 800 32 255,255,0 100
press F1
wait_for_colour 15 openbox_bout $((320 + 570 * 2)) 140 140 32 189,0,189 20
[ "$(count_colour openbox_bout 0 0 320 1080 0,0,0)" -eq $((320 * 1080)) ] || fail "the border is not black"
passed=$((passed + 1))

alt_enter off
[ "$(window_geometry)" = "$before" ] || fail "the window came back at $(window_geometry), not at $before"
passed=$((passed + 1))

# Waits up to 5 s until the window lies at $1 ("X Y W H").
window_becomes() {
  for _ in $(seq 50); do
    [ "$(window_geometry)" = "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# The manager's own full screen: the game's window grows to the screen, the picture
# at 2x centred in black; out of it the window is back at 2x where it was.
wmctrl -i -r "$WINDOW_ID" -b add,fullscreen
window_becomes "0 0 1920 1080" || fail "the manager's full screen left the window at $(window_geometry)"
sleep 0.5
wait_for_colour 5 openbox_own_full 320 140 1280 800 189,0,189 20
[ "$(count_colour openbox_own_full 0 0 320 1080 0,0,0)" -eq $((320 * 1080)) ] || fail "the border is not black"
wmctrl -i -r "$WINDOW_ID" -b remove,fullscreen
window_becomes "$before" || fail "out of the manager's full screen the window is at $(window_geometry), not $before"
passed=$((passed + 1))

# Closed by the manager while in its own full screen: an orderly end that keeps
# the choice, the game's flag having followed the manager.
wmctrl -i -r "$WINDOW_ID" -b add,fullscreen
window_becomes "0 0 1920 1080" || fail "the manager's full screen left the window at $(window_geometry)"
sleep 0.5
wmctrl -i -c "$WINDOW_ID"
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT after wmctrl -c"
[ -f "$WORK_DIR/settings.dat" ] || fail "settings.dat not written"
[ "$(settings_bytes | cut -d' ' -f5)" = 1 ] || fail "settings.dat does not keep full screen: $(settings_bytes)"
[ -f "$WORK_DIR/data/learned_attackinfo.txt" ] || fail "what RED learned was not saved"
passed=$((passed + 1))
echo "openbox_desktop: $passed passed, 0 failed"
