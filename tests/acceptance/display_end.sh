#!/usr/bin/env bash
# No display at all: the start is tried for about a second, then one line names the
# display that could not be opened, and the exit code is 1.  Then the X server going
# away under a bout: the game saves what it holds, says so in one
# line on standard error and ends with exit code 1, leaving no process behind.  Then
# SIGTERM and the X server's end together (a logout), in both orders, ten times:
# every run ends within the time allowed, with its settings saved.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/sound.bash"
source "$(dirname "$0")/lib/run_end.bash"
trap cleanup_game EXIT

LOST_LINE="kazeru: the connection to the X display"

# The X server of this case ends at once.
kill_display() {
  kill -9 "$OWN_XVFB_PID"
  wait "$OWN_XVFB_PID" 2>/dev/null || true
  OWN_XVFB_PID=""
}

check_nothing_left() {
  local left
  sleep 0.5
  left=$(processes_left)
  [ -z "$left" ] || fail "$1: processes left behind: $(ps -o pid,args -p "$(echo $left | tr ' ' ,)" | tail -n +2)"
}

name=no_display
make_workdir
started=$(date +%s%N)
code=0
(cd "$WORK_DIR" && DISPLAY=:none exec "$KAZERU_BIN" >"$WORK_DIR/stdout.txt" 2>"$WORK_DIR/stderr.txt") || code=$?
tried_ms=$((($(date +%s%N) - started) / 1000000))
[ "$code" -eq 1 ] || fail "$name: exit code $code"
[ "$(cat "$WORK_DIR/stderr.txt")" = 'kazeru: could not open the X display ":none"' ] ||
  fail "$name: stderr: $(cat "$WORK_DIR/stderr.txt")"
[ "$tried_ms" -ge 900 ] || fail "$name: given up after $tried_ms ms, without trying again"
end_case
echo "$name: passed"

name=display_end_bout
use_own_display 1024x768
start_quick_game "$name"
enter_bout "$name"
score_a_point "$name"
kill_display
wait_for_exit 20
[ "$GAME_EXIT" -eq 1 ] || fail "$name: exit code $GAME_EXIT"
[ "$(grep -c "^$LOST_LINE" "$WORK_DIR/stderr.txt")" -eq 1 ] || fail "$name: stderr: $(cat "$WORK_DIR/stderr.txt")"
check_settings_written "$name"
check_learned_written "$name"
check_nothing_left "$name"
end_case
echo "$name: passed"

for i in $(seq 10); do
  name="logout_$i"
  use_own_display 1024x768
  start_quick_game "$name"
  sleep 1
  # Odd runs: the signal first; even runs: the X server first.  Either may be taken
  # first by the game, in either thread.
  if [ $((i % 2)) -eq 1 ]; then
    kill -TERM "$GAME_PID" 2>/dev/null || true
    sleep "0.0$((i % 4))"
    kill_display
  else
    kill_display
    sleep "0.0$((i % 4))"
    kill -TERM "$GAME_PID" 2>/dev/null || true
  fi
  wait_for_exit 20
  [ "$GAME_EXIT" -eq 0 ] || [ "$GAME_EXIT" -eq 1 ] || fail "$name: exit code $GAME_EXIT"
  [ -f "$WORK_DIR/settings.dat" ] || fail "$name: no settings.dat"
  check_nothing_left "$name"
  echo "$name: passed (exit $GAME_EXIT)"
  end_case
done
echo "display_end: 12 passed, 0 failed"
