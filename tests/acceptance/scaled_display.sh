#!/usr/bin/env bash
# On a 1920 x 1080 desktop the game opens its window at 2x (1280 x 800), each game
# pixel a 2 x 2 block, and the menu works there with real clicks.  ALT+ENTER goes full
# screen over the whole desktop: the picture at 2x centred in black, the menu working
# at the same places of the picture, a click on the black border doing nothing.
# ALT+ENTER again gives the 2x window back, and Quit leaves the options chosen, with
# the window mode, in settings.dat.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
trap cleanup_game EXIT

use_own_display 1920x1080
ROOT=$(xwininfo -root | awk '/Window id:/ {print $4}')
make_workdir
load_menu_layout
[ -n "$(menu_point 'Config/Mute SFX')" ] || fail "no menu layout: $MENU_LAYOUT"
start_game
wait_for_window 60
geometry=$(xdotool getwindowgeometry "$WINDOW_ID" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1280x800" ] || fail "window is $geometry, not 1280x800"
# From here on positions are the desktop's and screenshots show all of it (the
# window lies at 0,0; full screen is a window of its own).
WINDOW_ID=$ROOT
SCALE=2 LEFT=0 TOP=0

# The screen pixel at the top-left corner, or the middle, of game pixel ($1, $2).
corner() { echo "$((LEFT + $1 * SCALE)) $((TOP + $2 * SCALE))"; }
middle() { echo "$((LEFT + $1 * SCALE + SCALE / 2)) $((TOP + $2 * SCALE + SCALE / 2))"; }
# Pixels of R,G,B in the game rectangle X Y W H of screenshot NAME.
picture_count() {
  # shellcheck disable=SC2046
  count_colour "$1" $(corner "$2" "$3") $(($4 * SCALE)) $(($5 * SCALE)) "$6"
}
# Waits up to $1 s until the game rectangle shows at least N game pixels of R,G,B.
wait_for_picture_colour() {
  local seconds=$1 name=$2 x=$3 y=$4 w=$5 h=$6 rgb=$7 n=$8
  for _ in $(seq $((seconds * 2))); do
    screenshot "$name"
    [ "$(picture_count "$name" "$x" "$y" "$w" "$h" "$rgb")" -ge $((n * SCALE * SCALE)) ] && return 0
    sleep 0.5
  done
  fail "$name: no $rgb in the game's ${w}x${h}+${x}+${y} within ${seconds}s"
}
# The picture of screenshot NAME is made of SCALE x SCALE blocks, no pixel smoothed.
expect_blocks() {
  local crop="$OUT_DIR/$1_picture.png" blocks="$OUT_DIR/$1_blocks.png" differ
  convert "$OUT_DIR/$1.png" -crop "$((640 * SCALE))x$((400 * SCALE))+$LEFT+$TOP" +repage "$crop"
  convert "$crop" -sample "$((100 / SCALE))%" -sample "$((100 * SCALE))%" "$blocks"
  differ=$(compare -metric AE "$crop" "$blocks" null: 2>&1 || true)
  rm -f "$blocks" "$crop"
  [ "$differ" = "0" ] || fail "$1: $differ pixels are not part of ${SCALE}x${SCALE} blocks"
}
bar_open() {
  screenshot menu_probe
  [ "$(picture_count menu_probe 300 2 300 4 212,208,200)" -gt $((600 * SCALE * SCALE)) ]
}
open_bar() {
  for _ in $(seq 5); do
    bar_open && return 0
    press Escape
    sleep 0.4
  done
  bar_open || fail "ESC does not open the menu bar"
}
# Whether the list of HEADER shows (the text area of ENTRY is light).
list_shows() {
  local x y
  read -r x y <<<"$(menu_point "$1")"
  screenshot menu_probe
  [ "$(picture_count menu_probe $((x + 20)) $((y - 3)) 20 6 240,240,240)" -gt $((20 * SCALE * SCALE)) ]
}
# Hovers HEADER until its list shows.
drop_list() {
  open_bar
  # shellcheck disable=SC2046
  xdotool mousemove $(middle $(menu_point "$1"))
  for _ in $(seq 20); do
    list_shows "$1/$2" && return 0
    sleep 0.2
  done
  fail "the list of $1 does not show"
}
# Clicks ENTRY of HEADER and waits for the game to take it (the bar closes).
choose() {
  drop_list "$1" "$2"
  # shellcheck disable=SC2046
  click_at $(middle $(menu_point "$1/$2"))
  for _ in $(seq 20); do
    bar_open || return 0
    sleep 0.2
  done
  fail "the click on $1/$2 was not taken"
}
alt_enter() {
  focus_game
  xdotool keydown alt keydown Return
  sleep 0.15
  xdotool keyup Return keyup alt
}

# The window at 2x: the demo's yellow prompt, in blocks; a menu entry clicked.
wait_for_picture_colour 30 window_2x 3 0 400 16 255,255,0 50
expect_blocks window_2x
choose Config "Bloody Gore"

# Full screen: the picture at 2x in the middle of 1920 x 1080, black around it.
alt_enter
LEFT=320 TOP=140
wait_for_picture_colour 20 full_screen 3 0 400 16 255,255,0 50
expect_blocks full_screen
[ "$(count_colour full_screen 0 0 320 1080 0,0,0)" -eq $((320 * 1080)) ] || fail "the left border is not black"
[ "$(count_colour full_screen 0 0 1920 140 0,0,0)" -eq $((1920 * 140)) ] || fail "the top border is not black"

# A click on the border leaves the dropped list and the bar as they are.
drop_list Config "Mute SFX"
click_at 100 540
sleep 0.3
list_shows "Config/Mute SFX" || fail "a click on the black border closed the list"
bar_open || fail "a click on the black border closed the bar"
choose Config "Mute SFX"

# ALT+ENTER again: the 2x window.
alt_enter
for _ in $(seq 100); do
  window=$(xdotool search --pid "$GAME_PID" --onlyvisible --name Kazeru 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && [ "$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')" = "1280x800" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no 1280 x 800 window after full screen"
LEFT=0 TOP=0
wait_for_picture_colour 20 window_again 3 0 400 16 255,255,0 50
expect_blocks window_again

choose File Quit
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
bytes=$(settings_bytes)
set -- $bytes
[ "$2" -eq 1 ] || fail "Mute SFX not on in settings.dat: $bytes"
[ "$4" -eq 1 ] || fail "gore not on in settings.dat: $bytes"
[ "$5" -eq 0 ] || fail "settings.dat keeps full screen though the game left it: $bytes"
echo "scaled_display: 1 passed, 0 failed"
