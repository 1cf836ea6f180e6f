#!/usr/bin/env bash
# SIGTERM, SIGINT, SIGHUP and SIGQUIT ask the game to quit: in a bout and in the name
# entry it ends in order, with exit code 0 and no word from Allegro, leaving
# settings.dat, what RED learned and, in the name entry, the score with the name typed
# so far.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/sound.bash"
source "$(dirname "$0")/lib/run_end.bash"
trap cleanup_game EXIT

# Sends signal $2 and checks the orderly end of case $1.
signal_and_check() {
  local name=$1 sig=$2
  kill "-$sig" "$GAME_PID"
  wait_for_exit 20
  [ "$GAME_EXIT" -eq 0 ] || fail "$name: exit code $GAME_EXIT after SIG$sig"
  grep -q "Shutting down Allegro" "$WORK_DIR/stderr.txt" "$WORK_DIR/stdout.txt" && fail "$name: Allegro's own signal handler ran"
  check_settings_written "$name"
  check_learned_written "$name"
  return 0
}

for sig in TERM INT HUP QUIT; do
  name="signal_${sig}_bout"
  start_quick_game "$name"
  enter_bout "$name"
  score_a_point "$name"
  signal_and_check "$name" "$sig"
  end_case
  echo "$name: passed"
done

for sig in TERM INT HUP; do
  name="signal_${sig}_entry"
  start_quick_game "$name"
  enter_bout "$name"
  score_a_point "$name"
  wait_for_name_entry "$name"
  xdotool key --delay 150 shift+s shift+g
  sleep 0.5
  signal_and_check "$name" "$sig"
  read -r entered score <<<"$(first_high_score)"
  [ "$entered" = SG ] && [ "$score" -gt 0 ] || fail "$name: the first high score is '$(first_high_score)', not SG's"
  end_case
  echo "$name: passed"
done
echo "quit_signals: 7 passed, 0 failed"
