#!/usr/bin/env bash
# Processor share of the running game under Xvfb, in the demo and in a bout, against
# blit_floor (a program that only copies a 640 x 400 back buffer to a 640 x 400 window
# 60 times a second), run side by side.  Prints each run, and the medians with the
# smallest and largest ratio to the floor.
#   bash scripts/bench_cpu_share.sh [runs] [seconds] [game options, e.g. --scale 3]
# DESKTOP=WxH sets the Xvfb screen (default 1024x768); FULLSCREEN=1 measures the game
# in full screen (ALT+ENTER once the demo runs).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
seconds=${2:-30}
shift $(($# < 2 ? $# : 2))
desktop=${DESKTOP:-1024x768}
build="$top/build/release"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAZERU_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target kazeru blit_floor >/dev/null

display=":$((200 + RANDOM % 50))"
Xvfb "$display" -screen 0 "${desktop}x24" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$display
work=$(mktemp -d)
game="" blit=""
stop_runs() {
  for pid in $game $blit; do kill "$pid" 2>/dev/null || true; done
  for pid in $game $blit; do wait "$pid" 2>/dev/null || true; done
  game="" blit=""
}
trap 'stop_runs; kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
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
ratio() { echo "scale=3; $1 / $2" | bc; }

demo=() bout=() floor=() demo_ratio=() bout_ratio=()
for run in $(seq "$runs"); do
  rm -f "$work/settings.dat"
  (cd "$work" && exec env PATH="$work/no-programs" "$build/run/kazeru" "$@" >/dev/null 2>&1) &
  game=$!
  "$build/run/blit_floor" >/dev/null 2>&1 &
  blit=$!
  sleep 9  # intro and title are over; the demo runs
  window=$(xdotool search --pid "$game" --name Kazeru | head -n1)
  xdotool mousemove --window "$window" 100 50
  if [ -n "${FULLSCREEN:-}" ]; then
    xdotool keydown alt keydown Return sleep 0.15 keyup Return keyup alt
    sleep 2
  fi
  floor_a=$(cpu_ticks "$blit"); d=$(share "$game" "$seconds"); floor_b=$(cpu_ticks "$blit")
  f=$(echo "scale=2; 100 * ($floor_b - $floor_a) / ($hz * $seconds)" | bc)
  xdotool keydown F1 sleep 0.2 keyup F1
  sleep 2
  floor_a=$(cpu_ticks "$blit"); b=$(share "$game" "$seconds"); floor_b=$(cpu_ticks "$blit")
  fb=$(echo "scale=2; 100 * ($floor_b - $floor_a) / ($hz * $seconds)" | bc)
  stop_runs
  echo "run $run: demo ${d}% (floor ${f}%)  bout ${b}% (floor ${fb}%)"
  demo+=("$d") bout+=("$b") floor+=("$f" "$fb")
  demo_ratio+=("$(ratio "$d" "$f")") bout_ratio+=("$(ratio "$b" "$fb")")
done
summary() {  # name values...: median, smallest, largest
  local name=$1; shift
  local sorted; sorted=$(printf '%s\n' "$@" | sort -n)
  echo "$name: median $(echo "$sorted" | median)  min $(echo "$sorted" | head -n1)  max $(echo "$sorted" | tail -n1)"
}
echo "desktop $desktop, game options: ${*:-none}${FULLSCREEN:+, full screen}"
summary "demo %" "${demo[@]}"
summary "bout %" "${bout[@]}"
summary "floor %" "${floor[@]}"
summary "demo / floor" "${demo_ratio[@]}"
summary "bout / floor" "${bout_ratio[@]}"
