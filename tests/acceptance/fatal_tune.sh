#!/usr/bin/env bash
# The tune removed or broken while the game runs: F1 starts it again, the error box
# shows (on standard output, as there is no xmessage) and the program ends with exit
# code 255, but settings.dat and what RED learned in the bout are saved first.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/sound.bash"
source "$(dirname "$0")/lib/run_end.bash"
trap cleanup_game EXIT

for damage in removed broken; do
  name="fatal_tune_$damage"
  start_quick_game "$name"
  enter_bout "$name"
  score_a_point "$name"
  rm "$WORK_DIR/data/music.sid"
  # Broken: the tune cut off inside its header.
  [ "$damage" = broken ] && head -c 60 "$RUN_DIR/data/music.sid" >"$WORK_DIR/data/music.sid"
  press F1
  wait_for_exit 20
  [ "$GAME_EXIT" -eq 255 ] || fail "$name: exit code $GAME_EXIT"
  grep -q "FMOD error!" "$WORK_DIR/stdout.txt" || fail "$name: no error box: $(cat "$WORK_DIR/stdout.txt")"
  check_settings_written "$name"
  check_learned_written "$name"
  end_case
  echo "$name: passed"
done
echo "fatal_tune: 2 passed, 0 failed"
