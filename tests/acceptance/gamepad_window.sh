#!/usr/bin/env bash
# A gamepad end to end through Allegro's own joystick driver.  These machines have
# no pad, so a stand-in for the Linux joystick device is loaded into the game with
# LD_PRELOAD (tests/tools/fake_js0.c): /dev/input/js0 answers as an 8-axis,
# 11-button pad whose events the script writes into a FIFO.  Start begins a game
# from the demo, the d-pad walks WHITE, start pauses and goes on, and pulling the
# pad out with the d-pad held stops the walk instead of leaving it stuck.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
# On a failure the game's own words are shown: what ended it is in them.
on_exit() {
  local status=$?
  exec 7>&- 2>/dev/null
  [ "$status" -ne 0 ] && [ -n "${WORK_DIR:-}" ] && tail -n 20 "$WORK_DIR/stderr.txt" "$WORK_DIR/stdout.txt" 2>/dev/null
  cleanup_game
  rm -rf "${PAD_DIR:-}"
  return 0
}
trap on_exit EXIT

PAD_DIR=$(mktemp -d /tmp/kazeru-pad-XXXXXX)
cc -shared -fPIC -O1 -o "$PAD_DIR/fake_js0.so" "$(dirname "$0")/../tools/fake_js0.c" -ldl || fail "cannot build the stand-in"
mkfifo "$PAD_DIR/js0"
# The game with the stand-in: ASan must not insist on being loaded first.
cat >"$PAD_DIR/kazeru" <<WRAP
#!/bin/sh
export LD_PRELOAD="$PAD_DIR/fake_js0.so" FAKE_JS_FIFO="$PAD_DIR/js0" FAKE_JS_UNPLUGGED="$PAD_DIR/unplugged"
export ASAN_OPTIONS="\${ASAN_OPTIONS:+\$ASAN_OPTIONS:}verify_asan_link_order=0"
exec "$KAZERU_BIN" "\$@"
WRAP
chmod +x "$PAD_DIR/kazeru"

# One js_event (time, value, type, number): type 1 a button, 2 an axis.
event() { python3 -c 'import struct,sys; sys.stdout.buffer.write(struct.pack("<IhBB", 0, int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])))' "$3" "$1" "$2" >&7; }
button() { event 1 "$1" "$2"; }
axis() { event 2 "$1" "$2"; }

make_workdir
# RED in coma mode (the options' first byte), so that only the pad moves WHITE.
printf '\001\000\000\000\000\000\000\000\062\000\000\000' >"$WORK_DIR/settings.dat"
KAZERU_BIN="$PAD_DIR/kazeru" start_game
wait_for_window 60
focus_game
# The writing end stays open, so the game's reads see no end of the FIFO.
exec 7>"$PAD_DIR/js0"

wait_for_colour 30 pad_demo 3 0 400 16 255,255,0 50
# START: a new game.
button 7 1; sleep 0.2; button 7 0
wait_for_colour 10 pad_bout 570 0 70 16 189,0,189 10
sleep 4  # the salutes

# The d-pad (axes 6 and 7) to the right: WHITE walks right.
screenshot pad_before
read -r _ _ x0 _ <<<"$(fighter_box pad_before 205,205,205)"
axis 6 32767
sleep 1.5
screenshot pad_walked
read -r _ _ x1 _ <<<"$(fighter_box pad_walked 205,205,205)"
[ "$x1" -gt $((x0 + 20)) ] || fail "the d-pad did not walk WHITE ($x0 -> $x1)"

# START pauses, START again goes on.
axis 6 0
sleep 0.5
button 7 1; sleep 0.2; button 7 0
sleep 0.5
screenshot pad_paused
[ "$(count_colour pad_paused 150 120 340 100 255,255,0)" -gt 500 ] || fail "START did not pause the bout"
button 7 1; sleep 0.2; button 7 0
sleep 0.5
screenshot pad_going
[ "$(count_colour pad_going 150 120 340 100 255,255,0)" -lt 50 ] || fail "START did not end the pause"

# Pulled out with the d-pad held to the left: the walk stops, the game runs on.
axis 6 -32767
sleep 0.4
touch "$PAD_DIR/unplugged"
sleep 1
screenshot pad_pulled1
read -r _ _ p1 _ <<<"$(fighter_box pad_pulled1 205,205,205)"
sleep 1.5
screenshot pad_pulled2
read -r _ _ p2 _ <<<"$(fighter_box pad_pulled2 205,205,205)"
[ "$p1" = "$p2" ] || fail "WHITE walks on after the pad was pulled out ($p1 -> $p2)"
kill -0 "$GAME_PID" || fail "the game ended when the pad was pulled out"

"$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
echo "gamepad_window: 1 passed, 0 failed"
