#!/usr/bin/env bash
# RED throws back, in a real window, an attack taught in the game before: the game under
# openbox on an Xvfb of its own, at Speed "Normal", played with real keys.
#   1. A first game with RED's built-in knowledge and a WHITE who never moves: RED's
#      flying kicks are counted (it knows none).
#   2. A second game: "CPU KomaMode" holds RED still while WHITE walks up and lands the
#      flying kick (UP+W) from 78 to 90 px five times; the cue "RED LEARNS ..." is
#      caught; then RED is let loose and wins.  File, Quit: the knowledge is saved.
#   3. The game started again: the "What RED Knows" page, then a game with a WHITE who
#      never moves, in which RED's flying kicks are counted again.
# RED's throws are read from the window every few milliseconds (tests/tools/
# track_fighters): a flying kick is RED's gi high off the floor (count_kicks).
# Screenshots and the tracks stay in build/test/red-window/.  Prints a table;
# exit 0 when RED threw no flying kick before the lessons and three or more after.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/test"
cmake --build "$build" --target kazeru track_fighters menu_layout -j 6 >/dev/null
KAZERU_BIN="$build/run/kazeru" RUN_DIR="$build/run" OUT_DIR="$build/red-window"
export KAZERU_TEST_TOOLS="$build/test-tools" ASAN_OPTIONS=detect_leaks=0
mkdir -p "$OUT_DIR"
rm -f "$OUT_DIR"/*.png "$OUT_DIR"/*.txt
source "$top/tests/acceptance/lib/common.bash"
WM_PID=""
TRACK_PID=""
finish() {
  [ -n "$TRACK_PID" ] && kill "$TRACK_PID" 2>/dev/null || true
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null || true
  cleanup_game
}
trap finish EXIT

step() { echo "[$SECONDS s] $*" >&2; }

use_own_display 1024x768
openbox --sm-disable >/dev/null 2>&1 &
WM_PID=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
load_menu_layout
make_workdir

open_game() {
  start_game
  wait_for_window 60
  xdotool windowactivate --sync "$WINDOW_ID" >/dev/null 2>&1 || true
  focus_game
  wait_for_colour 30 title 100 105 440 30 255,255,255 20
  press space
  wait_for_colour 30 demo 3 0 400 16 255,255,0 50
}

# F1 until a bout shows: the time at the top right, no scroll.
new_bout() {
  local start=$SECONDS
  while :; do
    press F1
    sleep 0.5
    screenshot probe
    if ! scroll_shown probe && [ "$(count_colour probe 570 0 70 16 189,0,189)" -gt 10 ] &&
      [ "$(count_colour probe 3 0 400 16 255,255,0)" -eq 0 ]; then
      return 0
    fi
    [ $((SECONDS - start)) -lt 30 ] || fail "F1 did not start a bout"
  done
}

# Waits (up to $2 s) until the game is over: the scroll of the name entry shows, or the
# demo's prompt; enters the name $1 when asked.
finish_game() {
  local name=$1 start=$SECONDS
  while :; do
    screenshot game_over
    if scroll_shown game_over; then
      sleep 1
      focus_game
      xdotool key --delay 150 "shift+${name:0:1}" "shift+${name:1:1}" "shift+${name:2:1}"
      sleep 0.5
      press Return
      sleep 1
      return 0
    fi
    [ "$(count_colour game_over 3 0 400 16 255,255,0)" -gt 50 ] && return 0
    [ $((SECONDS - start)) -lt "$2" ] || fail "the game did not end within $2 s"
    sleep 0.5
  done
}

# Tracks the window until the game is over ($1: the tracking file, $2: the name to
# enter).
track_game() {
  local file=$1 n
  "$KAZERU_TEST_TOOLS/track_fighters" "$WINDOW_ID" 600000 >"$file" &
  TRACK_PID=$!
  # The first seconds as screenshots too, to look at RED's first attacks.
  for n in $(seq 10 29); do screenshot "$(basename "$file" .txt)_$n"; sleep 0.2; done
  finish_game "$2" 300
  kill "$TRACK_PID" 2>/dev/null || true
  wait "$TRACK_PID" 2>/dev/null || true
  TRACK_PID=""
}

# "kicks landed points" from a tracking file: RED's flying kicks, how many of them lit
# a dot on RED's board by 300 ms after RED came down, and RED's points in all.  The
# lowest row of RED's gi lies on the floor row (the most common) when RED stands or
# walks, 33 to 39 px above it in RED's standing kicks and 45 to 70 px above in the
# flying kick: a run of reads 30 px above that reaches 55 px above is a flying kick.
count_kicks() {
  awk '
    { line[NR] = $0; if ($6 >= 0) bottom[$9]++ }
    END {
      best = 0
      for (b in bottom) if (bottom[b] + 0 > best) { best = bottom[b] + 0; floor = b + 0 }
      kicks = 0; landed = 0; points = 0; dots = 0; inAir = 0; watchUntil = -1
      for (i = 1; i <= NR; i++) {
        if (split(line[i], f, " ") < 11 || f[6] + 0 < 0) continue
        t = f[1] + 0; low = f[9] + 0; d = f[11] + 0
        up = low <= floor - 30
        if (up && !inAir) { inAir = 1; highest = low; scored = 0 }
        if (up && low < highest) highest = low
        if (d > dots) {
          points += d - dots
          if (inAir) scored = 1
          if (t <= watchUntil) { landed++; watchUntil = -1 }
        }
        dots = d
        if (!up && inAir) {
          inAir = 0
          if (highest <= floor - 55) {
            kicks++
            if (scored) landed++; else watchUntil = t + 300
          }
        }
      }
      print kicks, landed, points
    }' "$1"
}

step "game 1: RED's built-in knowledge, WHITE never moves"
open_game
new_bout
track_game "$OUT_DIR/game1.txt" AAA
read -r kicks1 landed1 points1 <<<"$(count_kicks "$OUT_DIR/game1.txt")"
step "RED threw $kicks1 flying kicks ($landed1 landed), $points1 points"

step "game 2: RED held still while WHITE lands the flying kick five times"
choose_from_menu Config "CPU KomaMode"
new_bout
still_red_measure start
lessons=0
cued=0
for _ in $(seq 120); do
  [ "$lessons" -ge 5 ] && break
  screenshot teach
  dots_now=$(dots teach "$WHITE_BOARD")
  if [ "$dots_now" -gt "$lessons" ]; then lessons=$dots_now; continue; fi
  still_red_attack teach 78:90:Up+w || continue
  if [ "$cued" -eq 0 ]; then
    # The cue rises beside RED when the first kick lands: shots in quick turn.
    for n in 1 2 3 4 5 6 7 8; do screenshot "cue_$n"; done
    cued=1
  fi
  sleep 1.5
done
[ "$lessons" -ge 5 ] || fail "WHITE landed $lessons flying kicks, not 5"
step "WHITE landed $lessons flying kicks; RED is let loose"
choose_from_menu Config "CPU KomaMode"
finish_game TCH 300
open_menu
# shellcheck disable=SC2046
xdotool mousemove --window "$WINDOW_ID" $(menu_point File)
sleep 0.5
read -r qx qy <<<"$(menu_point File/Quit)"
click_at "$qx" "$qy"
wait_for_exit 60
learned="$WORK_DIR/data/learned_attackinfo.txt"
taught=$(grep -cE '^1:(7[0-9]|8[0-9]|90):[0-9]+:[0-9]+:10$' "$learned" || true)
step "the learned file holds $taught flying-kick records from 70 to 90 px in front"

step "game 3: the game started again, WHITE never moves"
open_game
new_bout
open_menu
# shellcheck disable=SC2046
xdotool mousemove --window "$WINDOW_ID" $(menu_point File)
sleep 0.5
read -r kx ky <<<"$(menu_point "File/What RED Knows")"
click_at "$kx" "$ky"
sleep 1
screenshot knowledge_page
press space
sleep 0.5
press p  # the bout waited under the page, paused
sleep 0.3
track_game "$OUT_DIR/game3.txt" AGN
read -r kicks3 landed3 points3 <<<"$(count_kicks "$OUT_DIR/game3.txt")"
step "RED threw $kicks3 flying kicks ($landed3 landed), $points3 points"

echo "| game | RED's knowledge | RED's flying kicks | of them landed | RED's points |"
echo "|---|---|---|---|---|"
echo "| 1 | built in | $kicks1 | $landed1 | $points1 |"
echo "| 3 | after 5 flying kicks landed at 78-90 px | $kicks3 | $landed3 | $points3 |"
[ "$kicks1" -eq 0 ] && [ "$kicks3" -ge 3 ] || fail "RED did not throw the flying kick back"
echo "red_window_check: 1 passed, 0 failed"
