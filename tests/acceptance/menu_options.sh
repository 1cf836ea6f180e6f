#!/usr/bin/env bash
# The menu worked with the real mouse and keys: ESC opens the bar, Config then
# "Bloody Gore" ticks it, Speed then "On steroids", and File then "Quit" ends the
# program after the credits with exit code 0, leaving the options in settings.dat.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
trap cleanup_game EXIT

make_workdir
load_menu_layout
[ -n "$(menu_point 'Config/Bloody Gore')" ] || fail "no menu layout: $MENU_LAYOUT"
start_game
wait_for_window 60
focus_game
# The bar is shown on the stage: wait for the demo's yellow prompt.
wait_for_colour 30 menu_demo 3 0 400 16 255,255,0 50

open_menu
cp "$OUT_DIR/menu_probe.png" "$OUT_DIR/menu_open.png"

choose_from_menu Config "Bloody Gore"
choose_from_menu Speed "On steroids"
screenshot menu_after_options
choose_from_menu File Quit

wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
bytes=$(settings_bytes)
set -- $bytes
[ "$#" -eq 12 ] || fail "settings.dat has $# bytes: $bytes"
[ "$4" -eq 1 ] || fail "gore not on in settings.dat: $bytes"
[ "$9" -eq 10 ] && [ "${10}" -eq 0 ] && [ "${11}" -eq 0 ] && [ "${12}" -eq 0 ] || fail "period not 10: $bytes"
echo "menu_options: 1 passed, 0 failed"
