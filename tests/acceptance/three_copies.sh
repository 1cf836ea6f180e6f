#!/usr/bin/env bash
# Three copies of the real game in one folder, with a learned file of a million
# records, all asked to close at the same moment: each merges its records into the
# file in turn, and the file ends with the million and every copy's own record, each
# once.  Each copy's own record: the file held it when that copy started and lacks it
# by the time they quit, as if the copy had learned it in play.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
pids=()
finish() {
  local pid
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  cleanup_game
}
trap finish EXIT

make_workdir
learned="$WORK_DIR/data/learned_attackinfo.txt"
python3 - "$WORK_DIR/base.txt" <<'PY'
import sys
with open(sys.argv[1], "w") as out:
    for i in range(1000000):
        out.write(f"{1 if i // 7 % 2 == 0 else 0}:{i % 150}:{i // 150 % 12}:{i // 1800}:{i * 7 % 23}\n")
PY
own=("0:900:0:0:1" "0:901:0:0:1" "0:902:0:0:1")

windows=()
for i in 0 1 2; do
  { cat "$WORK_DIR/base.txt"; echo "${own[$i]}"; } >"$learned.new"
  mv "$learned.new" "$learned"
  : >"$learned.tmpREADME"
  mkdir -p "$WORK_DIR/copy$i/no-programs"
  ( cd "$WORK_DIR" && exec env PATH="$WORK_DIR/copy$i/no-programs" "$KAZERU_BIN" \
      >"$WORK_DIR/copy$i/stdout.txt" 2>"$WORK_DIR/copy$i/stderr.txt" ) &
  GAME_PID=$!
  pids+=("$GAME_PID")
  # The new window is this copy's (the game's windows may not name their process).
  WINDOW_ID=""
  for _ in $(seq 1200); do
    WINDOW_ID=$(xdotool search --onlyvisible --name Kazeru 2>/dev/null | grep -vxF -f <(printf '%s\n' none "${windows[@]}") | head -n1 || true)
    [ -n "$WINDOW_ID" ] && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "copy $i ended before its window appeared"
    sleep 0.1
  done
  [ -n "$WINDOW_ID" ] || fail "no window for copy $i within 120 s"
  windows+=("$WINDOW_ID")
  # RED clears away what a cut-off save left just before it reads the file, which
  # it reads whole at once: once this stand-in is gone, the file was read.
  for _ in $(seq 1200); do
    [ -e "$learned.tmpREADME" ] || break
    kill -0 "$GAME_PID" 2>/dev/null || fail "copy $i ended while loading"
    sleep 0.1
  done
  [ -e "$learned.tmpREADME" ] && fail "copy $i never read its learned file"
  sleep 1
done
GAME_PID=""

cp "$WORK_DIR/base.txt" "$learned.new"
mv "$learned.new" "$learned"
start=$(date +%s.%N)
for w in "${windows[@]}"; do "$KAZERU_TEST_TOOLS/wm_close" "$w" & done
for i in 0 1 2; do
  code=0
  for _ in $(seq 1200); do kill -0 "${pids[$i]}" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "${pids[$i]}" 2>/dev/null; then
    tail -n 5 "$WORK_DIR"/copy*/stderr.txt >&2
    fail "copy $i did not end within 120 s"
  fi
  wait "${pids[$i]}" || code=$?
  [ "$code" -eq 0 ] || { cat "$WORK_DIR/copy$i/stderr.txt" >&2; fail "copy $i ended with $code"; }
done
end=$(date +%s.%N)
wait

lines=$(wc -l <"$learned")
[ "$lines" -eq 1000003 ] || fail "the file has $lines lines, not 1000003"
cmp -s <(head -n 1000000 "$learned") "$WORK_DIR/base.txt" || fail "the million records are not the file's first lines"
[ "$(tail -n 3 "$learned" | sort | tr '\n' ' ')" = "${own[*]} " ] || fail "the copies' own records: $(tail -n 3 "$learned" | tr '\n' ' ')"
ls "$WORK_DIR/data" | grep -q '\.tmp' && fail "a temporary file is left in data/"
echo "three_copies: the three copies ended $(awk "BEGIN { printf \"%.2f\", $end - $start }") s after the close"
echo "three_copies: 1 passed, 0 failed"
