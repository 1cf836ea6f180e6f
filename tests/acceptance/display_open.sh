#!/usr/bin/env bash
# The start under an X server that refuses connections, as one under load does now and
# then: the game's own connection is tried again, and its window appears when the
# refusals stop within about a second; a display that refuses every try is named in
# one line and the exit code is 1.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"

FLAKY_PID=""
stop_flaky_display() {
  if [ -n "$FLAKY_PID" ]; then kill "$FLAKY_PID" 2>/dev/null || true; wait "$FLAKY_PID" 2>/dev/null || true; fi
  FLAKY_PID=""
}
trap 'cleanup_game; stop_flaky_display' EXIT

# A display in front of this one that refuses the connections of pattern $1 (see
# lib/flaky_display.py); sets FLAKY_DISPLAY and COUNTS ("refused passed").
start_flaky_display() {
  local out=$WORK_DIR/flaky-display.txt
  python3 "$(dirname "$0")/lib/flaky_display.py" "$1" "$WORK_DIR/counts.txt" >"$out" &
  FLAKY_PID=$!
  for _ in $(seq 100); do [ -s "$out" ] && break; sleep 0.1; done
  FLAKY_DISPLAY=$(cat "$out")
  [ -n "$FLAKY_DISPLAY" ] || fail "$1: the refusing display did not start"
}
counts() { cat "$WORK_DIR/counts.txt" 2>/dev/null || echo "0 0"; }

# pattern   what the start gives
cases=(
  "odd      window"    # every other connection refused
  "3        window"    # the first three refused
  "all      refused"
)
for row in "${cases[@]}"; do
  read -r pattern expected <<<"$row"
  name="refused_$pattern"
  make_workdir
  start_flaky_display "$pattern"
  mkdir -p "$WORK_DIR/no-programs"
  ( cd "$WORK_DIR" && DISPLAY=$FLAKY_DISPLAY PATH="$WORK_DIR/no-programs" exec "$KAZERU_BIN" \
      >"$WORK_DIR/stdout.txt" 2>"$WORK_DIR/stderr.txt" ) &
  GAME_PID=$!
  if [ "$expected" = window ]; then
    wait_for_window 60
    read -r refused passed <<<"$(counts)"
    [ "$refused" -ge 1 ] && [ "$passed" -ge 1 ] || fail "$name: $refused refused, $passed passed"
    kill -TERM "$GAME_PID"
    wait_for_exit 30
    [ "$GAME_EXIT" -eq 0 ] || fail "$name: exit code $GAME_EXIT after SIGTERM"
  else
    wait_for_exit 30
    [ "$GAME_EXIT" -eq 1 ] || fail "$name: exit code $GAME_EXIT"
    [ "$(cat "$WORK_DIR/stderr.txt")" = "kazeru: could not open the X display \"$FLAKY_DISPLAY\"" ] ||
      fail "$name: stderr: $(cat "$WORK_DIR/stderr.txt")"
    read -r refused passed <<<"$(counts)"
    [ "$refused" -ge 2 ] && [ "$passed" -eq 0 ] || fail "$name: $refused refused, $passed passed"
  fi
  echo "$name: passed ($refused refused)"
  stop_flaky_display
  cleanup_game
  GAME_PID="" WORK_DIR=""
done
echo "display_open: ${#cases[@]} passed, 0 failed"
