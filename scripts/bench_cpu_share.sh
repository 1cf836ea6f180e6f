#!/usr/bin/env bash
# Processor share of the running game under Xvfb, in the demo and in a bout, against
# blit_floor (a program that only copies a 640 x 400 back buffer to the same kind of
# window 60 times a second), run side by side.  Prints each run and the medians.
#   bash scripts/bench_cpu_share.sh [runs] [seconds]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
seconds=${2:-30}
build="$top/build/release"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAZERU_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target kazeru blit_floor >/dev/null

display=":$((200 + RANDOM % 50))"
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; pkill -P $$ 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1
ln -s "$build/run/data" "$work/data"
mkdir -p "$work/no-programs"
hz=$(getconf CLK_TCK)

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# share PID SECONDS: percent of one core used by PID over the next SECONDS.
share() {
  local a b
  a=$(cpu_ticks "$1"); sleep "$2"; b=$(cpu_ticks "$1")
  echo "scale=2; 100 * ($b - $a) / ($hz * $2)" | bc
}

median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR + 1) / 2)]}'; }

demo=() bout=() floor=()
for run in $(seq "$runs"); do
  (cd "$work" && exec env PATH="$work/no-programs" "$build/run/kazeru" >/dev/null 2>&1) &
  game=$!
  "$build/run/blit_floor" >/dev/null 2>&1 &
  blit=$!
  sleep 9  # intro and title are over; the demo runs
  floor_a=$(cpu_ticks "$blit"); d=$(share "$game" "$seconds"); floor_b=$(cpu_ticks "$blit")
  f=$(echo "scale=2; 100 * ($floor_b - $floor_a) / ($hz * $seconds)" | bc)
  window=$(xdotool search --pid "$game" --name Kazeru | head -n1)
  xdotool mousemove --window "$window" 100 50 keydown F1 sleep 0.2 keyup F1
  sleep 2
  b=$(share "$game" "$seconds")
  kill "$game" "$blit" 2>/dev/null || true
  wait "$game" "$blit" 2>/dev/null || true
  echo "run $run: demo ${d}%  bout ${b}%  floor ${f}%"
  demo+=("$d") bout+=("$b") floor+=("$f")
done
md=$(printf '%s\n' "${demo[@]}" | median)
mb=$(printf '%s\n' "${bout[@]}" | median)
mf=$(printf '%s\n' "${floor[@]}" | median)
echo "median: demo ${md}%  bout ${mb}%  floor ${mf}%"
echo "ratio to the floor: demo $(echo "scale=2; $md / $mf" | bc)  bout $(echo "scale=2; $mb / $mf" | bc)  (goal 1.25 or less)"
