#!/usr/bin/env bash
# A whole game as a player plays it, with real keys and the real mouse: the intro and
# title (SPACE skips it), the demo, a bout in which both sides score and WHITE wins (both
# belts rise), a lost bout at the stage speed "On steroids" set in the menu, the name
# typed in and the ranked table, F1 again, File and Quit, the credits and exit code 0.
# Then the files the game left: settings.dat, highscore.dat and what RED learned from
# WHITE's landed punch, which is on disk from the lost game's end, while the game still
# runs.  The screenshots stay as whole_game_*.png.
# WHITE's points are scored on a RED held still by "CPU KomaMode", with WHITE steered by
# the fighters' boxes at Speed "Normal": against a RED left to itself, any fixed play of
# WHITE's wins or loses by the machine's speed.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
trap cleanup_game EXIT

YELLOW_BELT=227,223,62
INK=0,0,0

step() { echo "[$SECONDS s] $*"; }

# Whether the ink in the W x H rectangle at (X1, Y) of one screenshot lies exactly as in
# the one at (X2, Y) of another: the same text written in both places.
same_ink() {
  local a=$1 x1=$2 b=$3 x2=$4 y=$5 w=$6 h=$7 differ
  local mask=(-fill "rgb(1,2,3)" -opaque black -fill white +opaque "rgb(1,2,3)" -fill black -opaque "rgb(1,2,3)")
  differ=$(convert \( "$OUT_DIR/$a.png" -crop "${w}x${h}+${x1}+${y}" +repage "${mask[@]}" \) \
    \( "$OUT_DIR/$b.png" -crop "${w}x${h}+${x2}+${y}" +repage "${mask[@]}" \) \
    -metric AE -compare -format "%[distortion]" info:)
  [ "$differ" = 0 ]
}
shot() { echo "whole_game_$1"; }

# Waits until the blinking cursor block of the name entry stands after N letters of
# eight pixels (and not after N + 1); the last screenshot stays as name_typed.
wait_for_cursor() {
  local n=$1 start=$SECONDS
  while screenshot "$(shot name_typed)"; do
    [ "$(count_colour "$(shot name_typed)" $((186 + 8 * n)) 87 6 7 "$INK")" -eq 42 ] &&
      [ "$(count_colour "$(shot name_typed)" $((194 + 8 * n)) 87 6 7 "$INK")" -eq 0 ] && return 0
    [ $((SECONDS - start)) -lt 10 ] || fail "the name entry shows no cursor after $n letters"
    sleep 0.2
  done
}

# Both fighters wear the yellow belt: WHITE has won a bout.
both_yellow() {
  [ "$(colour_on_fighter "$1" "$WHITE_GI" "$YELLOW_BELT")" -gt 20 ] &&
    [ "$(colour_on_fighter "$1" "$RED_GI" "$YELLOW_BELT")" -gt 20 ]
}

make_workdir
load_menu_layout
[ -n "$(menu_point 'File/Quit')" ] || fail "no menu layout: $MENU_LAYOUT"
start_game
wait_for_window 60
focus_game

step "title"
wait_for_colour 30 "$(shot title)" 100 105 440 30 255,255,255 20
press space
step "demo"
wait_for_colour 30 "$(shot demo)" 3 0 400 16 255,255,0 50
choose_from_menu Config "CPU KomaMode"

press F1
step "bout"
wait_for_colour 20 "$(shot bout)" 570 0 70 16 189,0,189 10
[ "$(count_colour "$(shot bout)" 3 0 400 16 255,255,0)" -eq 0 ] || fail "the demo prompt is still shown in the bout"
[ -n "$(fighter_box "$(shot bout)" "$WHITE_GI")" ] || fail "no WHITE on the floor"
[ -n "$(fighter_box "$(shot bout)" "$RED_GI")" ] || fail "no RED on the floor"
still_red_measure "$(shot bout_start)"

# WHITE walks up and punches high from close range (the high punch lands on a RED
# standing still from 28 to 40 px).
step "WHITE scores"
start=$SECONDS
while screenshot "$(shot white_scores)" && [ "$(dots "$(shot white_scores)" "$WHITE_BOARD")" -eq 0 ]; do
  [ $((SECONDS - start)) -lt 90 ] || fail "WHITE landed no high punch on a RED held still within 90s"
  still_red_attack "$(shot white_scores)" 28:40:q && sleep 1
done

# RED let loose while WHITE stands, until it lands a point of its own, watched for
# closely; then held again.
step "RED scores"
choose_from_menu Config "CPU KomaMode"
"$KAZERU_TEST_TOOLS/watch_colour" "$WINDOW_ID" "$RED_BOARD" 15 60 10 255,204,48 1 60000 "$WORK_DIR/red_scores.ppm" ||
  fail "RED scored no point within 60s"
choose_from_menu Config "CPU KomaMode"
convert "$WORK_DIR/red_scores.ppm" "$OUT_DIR/$(shot red_scores).png"
[ "$(dots "$(shot red_scores)" "$RED_BOARD")" -ge 1 ] || fail "RED's point is not on its board"
white=$(dots "$(shot red_scores)" "$WHITE_BOARD")
[ "$white" -ge 1 ] && [ "$white" -lt 6 ] || fail "WHITE's point is gone from its board ($white dots)"

# WHITE punches on until it has six points: both belts turn yellow for the next bout.
step "WHITE wins the bout"
start=$SECONDS
while screenshot "$(shot bout_won)" && ! both_yellow "$(shot bout_won)"; do
  scroll_shown "$(shot bout_won)" && fail "RED won the first bout: the game ended before WHITE won one"
  [ $((SECONDS - start)) -lt 150 ] || fail "WHITE did not win the bout within 150s"
  still_red_attack "$(shot bout_won)" 28:40:q 40:55:x 60:66:z 78:90:Up+w && sleep 1
done

# RED let loose, at a 10 ms stage step: every move runs five times faster than at the
# usual 50 ms.
choose_from_menu Config "CPU KomaMode"
choose_from_menu Speed "On steroids"

# WHITE stands and takes RED's attacks until RED has six points: the game is lost,
# and any score beats the empty table's, so the name entry opens.
step "RED wins: the game is lost"
start=$SECONDS
while screenshot "$(shot game_lost)" && ! scroll_shown "$(shot game_lost)"; do
  [ $((SECONDS - start)) -lt 120 ] || fail "RED did not win a bout within 120s"
  sleep 0.5
done
# The prompt: ink at its line, none yet where the table's rows go.
[ "$(count_colour "$(shot game_lost)" 185 50 250 16 "$INK")" -gt 50 ] || fail "no prompt on the scroll"
[ "$(count_colour "$(shot game_lost)" 185 100 250 140 "$INK")" -eq 0 ] || fail "the table shows during the name entry"

# The game is over: what RED learned in it is in the file already, so a kill from here
# on would lose none of it.
learned="$WORK_DIR/data/learned_attackinfo.txt"
learned_records() {
  [ -f "$learned" ] && [ ! -L "$learned" ] || fail "no learned_attackinfo.txt of the game's own"
  built_in=$(unzip -p "$RUN_DIR/data/precomp.bin" attackinfo.txt | tr -d '\r' | sed '/^$/d')
  n_built_in=$(printf '%s' "$built_in" | grep -c . || true)
  [ "$(head -n "$n_built_in" "$learned")" = "$built_in" ] || fail "the built-in records are not kept first"
  new=$(tail -n +$((n_built_in + 1)) "$learned")
  [ -n "$new" ] || fail "RED learned nothing from WHITE's points"
  echo "$new" | grep -qvE '^[01]:-?[0-9]+:[0-9]+:[0-9]+:[0-9]+$' && fail "malformed learned records: $new"
  echo "$new" | grep -qE ':6$' || fail "no high punch among the learned records: $new"
}
step "RED's learning saved at the game's end"
learned_records

# K, Z, a mistaken X taken back with BACKSPACE, R: "KZR".
step "name entry"
focus_game
xdotool key --delay 150 shift+k shift+z shift+x
wait_for_cursor 3
xdotool key BackSpace
wait_for_cursor 2
xdotool key shift+r
wait_for_cursor 3
press Return
step "ranked table"
wait_for_colour 10 "$(shot ranked_table)" 180 300 250 16 "$INK" 50
# Ten rows of rank, name and score; the name as typed heads the first.
[ "$(count_colour "$(shot ranked_table)" 185 82 250 160 "$INK")" -gt 300 ] || fail "no rows in the table"
same_ink "$(shot name_typed)" 185 "$(shot ranked_table)" 212 82 24 16 || fail "KZR does not head the table"

# F1 again: a new game from white belts and empty boards.
step "new game"
press F1
start=$SECONDS
while :; do
  screenshot "$(shot new_game)"
  if ! scroll_shown "$(shot new_game)" && [ "$(dots "$(shot new_game)" "$WHITE_BOARD")" -eq 0 ] &&
    [ "$(dots "$(shot new_game)" "$RED_BOARD")" -eq 0 ] &&
    [ "$(colour_on_fighter "$(shot new_game)" "$WHITE_GI" "$YELLOW_BELT")" -eq 0 ]; then
    break
  fi
  [ $((SECONDS - start)) -lt 20 ] || fail "F1 did not start a new game"
  [ $((SECONDS - start)) -lt 5 ] || press F1
  sleep 0.5
done
[ "$(count_colour "$(shot new_game)" 570 0 70 16 189,0,189)" -gt 0 ] || fail "no time shown in the new game"

# File, then Quit: the credits show before the window goes, and the exit code is 0.
step "quit"
open_menu
# shellcheck disable=SC2046
xdotool mousemove --window "$WINDOW_ID" $(menu_point File)
read -r qx qy <<<"$(menu_point File/Quit)"
for _ in $(seq 20); do
  screenshot menu_probe
  [ "$(count_colour menu_probe $((qx + 20)) $((qy - 3)) 20 6 240,240,240)" -gt 20 ] && break
  sleep 0.2
done
"$KAZERU_TEST_TOOLS/watch_colour" "$WINDOW_ID" 0 0 640 400 34,17,51 10000 60000 "$WORK_DIR/credits.ppm" &
watch_pid=$!
click_at "$qx" "$qy"
wait_for_exit 60
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
set +e; wait "$watch_pid"; watched=$?; set -e
[ "$watched" -eq 0 ] || fail "the credits were not shown"
convert "$WORK_DIR/credits.ppm" "$OUT_DIR/$(shot credits).png"

# settings.dat: twelve bytes, the 10 ms period last.
step "files"
read -ra settings <<<"$(od -An -tu1 -v "$WORK_DIR/settings.dat" | tr -s ' \n' '  ')"
[ "${#settings[@]}" -eq 12 ] || fail "settings.dat has ${#settings[@]} bytes: ${settings[*]}"
[ "${settings[*]:8:4}" = "10 0 0 0" ] || fail "the period in settings.dat is not 10: ${settings[*]}"

record_name() { od -An -c -j $(($1 * 12)) -N4 "$WORK_DIR/highscore.dat" | tr -d ' \n' | sed 's/\\0//g'; }
record_int() { od -An -td4 -j $(($1 * 12 + $2)) -N4 "$WORK_DIR/highscore.dat" | tr -d ' \n'; }
# highscore.dat: ten records, KZR first with the belt won (yellow, 1) and the score.
[ "$(stat -c %s "$WORK_DIR/highscore.dat")" -eq 120 ] || fail "highscore.dat is not ten records"
[ "$(record_name 0)" = KZR ] || fail "the first name in highscore.dat is '$(record_name 0)', not KZR"
[ "$(record_int 0 4)" -eq 1 ] || fail "KZR's belt is $(record_int 0 4), not 1"
[ "$(record_int 0 8)" -gt 0 ] || fail "KZR's score is $(record_int 0 8)"
for i in $(seq 1 9); do
  [ "$(record_name "$i")" = --- ] && [ "$(record_int "$i" 8)" -eq 0 ] || fail "record $i is not empty"
done

# What RED knows now: the built-in records it started from, then what it learned
# from WHITE's landed punches (move 6, the high punch), one colon-separated record a line.
learned_records
step "RED learned $(echo "$new" | wc -l) records"
step "done"
echo "whole_game: 1 passed, 0 failed"
