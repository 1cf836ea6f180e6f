#!/usr/bin/env bash
# The ways a run ends from outside, each tried N times with the real game (the test
# build) on an Xvfb of its own: a quit signal in the demo, the X server killed, a
# logout (SIGTERM and the server's end together), a sound device that stops taking
# data, one that never opens, a tune removed before F1, no display.  One row a case:
# the exit codes seen, in how many runs settings.dat was written, how many processes
# were left, and the seconds from the event to the end (median, smallest, largest).
#   bash scripts/run_end_rows.sh [runs]        (after scripts/test.sh built build/test)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-5}
KAZERU_BIN="$top/build/test/run/kazeru"
RUN_DIR="$top/build/test/run"
OUT_DIR=$(mktemp -d /tmp/kazeru-rows-XXXXXX)
export KAZERU_TEST_TOOLS="$top/build/test/test-tools" ASAN_OPTIONS=detect_leaks=0
lib="$top/tests/acceptance/lib"
source "$lib/common.bash"
source "$lib/sound.bash"
source "$lib/run_end.bash"
trap 'cleanup_game; rm -rf "$OUT_DIR"' EXIT
set +e

now() { date +%s.%N; }
since() { echo "$(now) - $1" | bc; }

# One trial of case $1 in a subshell of its own; prints "CODE SAVED LEFT SECONDS".
trial() {
  (
    set -e
    trap cleanup_game EXIT
    use_own_display 1024x768
    case $1 in
    TERM | INT | HUP)
      start_quick_game row
      press space
      sleep 2
      t=$(now); kill "-$1" "$GAME_PID" ;;
    x_killed)
      start_quick_game row
      press space
      sleep 2
      t=$(now); kill -9 "$OWN_XVFB_PID" ;;
    logout)
      start_quick_game row
      sleep 1
      t=$(now); kill -TERM "$GAME_PID"; kill -9 "$OWN_XVFB_PID" ;;
    stalled)
      make_workdir
      mkfifo "$WORK_DIR/device.fifo"
      record_device_to "$WORK_DIR/device.fifo"
      exec 7<>"$WORK_DIR/device.fifo"
      start_quick_game row
      sleep 2
      open_menu
      t=$(now); "$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID" ;;
    unopened)
      make_workdir
      mkfifo "$WORK_DIR/device.fifo"
      record_device_to "$WORK_DIR/device.fifo"
      t=$(now)
      start_game
      wait_for_window 60
      echo "- - - $(since "$t")"
      exit 0 ;;
    tune_removed)
      start_quick_game row
      press space
      sleep 2
      rm "$WORK_DIR/data/music.sid"
      t=$(now); press F1 ;;
    no_display)
      make_workdir
      t=$(now)
      code=0
      (cd "$WORK_DIR" && DISPLAY=:none "$KAZERU_BIN" 2>"$WORK_DIR/stderr.txt") || code=$?
      echo "$code - - $(since "$t")"
      exit 0 ;;
    esac
    wait_for_exit 30
    seconds=$(since "$t")
    saved=0
    [ -f "$WORK_DIR/settings.dat" ] && saved=1
    sleep 0.3
    echo "$GAME_EXIT $saved $(processes_left | wc -l) $seconds"
  ) 2>/dev/null || echo "fail - - -"
}

# "median (min to max)" of the numbers on standard input.
spread() { sort -g | awk '{ v[NR] = $1 } END { if (NR == 0) { print "-"; exit } m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f (%.2f to %.2f)", m, v[1], v[NR] }'; }

printf '| case | runs | exit codes | settings saved | processes left | seconds to the end |\n|---|---|---|---|---|---|\n'
for c in TERM INT HUP x_killed logout stalled unopened tune_removed no_display; do
  results=$(for _ in $(seq "$runs"); do trial "$c"; done)
  codes=$(echo "$results" | awk '{ print $1 }' | sort | uniq -c | awk '{ printf "%s%s x%s", sep, $2, $1; sep = ", " }')
  saved=$(echo "$results" | awk '$2 != "-" { s += $2 } END { print s + 0 }')
  left=$(echo "$results" | awk '$3 != "-" { s += $3 } END { print s + 0 }')
  secs=$(echo "$results" | awk '$4 != "-" { print $4 }' | spread)
  printf '| %s | %s | %s | %s | %s | %s |\n' "$c" "$runs" "$codes" "$saved" "$left" "$secs"
done
