#!/usr/bin/env bash
# Processor share of the running game under Xvfb, counted together with its X server
# (a scaled picture moves work into the server), against the floor: blit_floor, a
# program that only copies a 640 x 400 back buffer to a 640 x 400 window 60 times a
# second.  Every program runs on an Xvfb of its own with a fresh floor on another
# Xvfb beside it, measured over the same seconds; the rounds go through every case in
# turn, so a change in the machine's load falls on all of them alike.
#
#   bash scripts/bench_cpu_share.sh [rounds] [seconds] [case ...]
#
# Cases (default: all of them, in this order):
#   idle  an Allegro window that waits on a 60 Hz timer and draws nothing (1024 x 768)
#   1x    the demo, then a bout, in the 1x window on a 1024 x 768 desktop
#   2x    a bout in the 2x window on 1920 x 1080
#   3x    a bout in the 3x window on 2560 x 1440
#   5x    a bout in the 5x window on 3840 x 2160
#   full  a bout in full screen on 1920 x 1080
# Each row gives the median ratio to the floor beside it, smallest and largest in
# brackets: the program alone, its Xvfb against the floor's, and the two summed; and
# the program's resident memory at the end of the row's seconds and at its peak so far.
# A case in which one of its four processes ends early (a busy machine can miss an X
# server's start, or a program its window) is run again, up to three times, and said
# at the end; one that fails every time is left out of the table, not the whole run.
# GAME_RUN=DIR measures the game of another build's run folder (its kazeru and data/)
# against this build's floor.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-5}
seconds=${2:-20}
shift $(($# < 2 ? $# : 2))
cases=("$@")
[ ${#cases[@]} -gt 0 ] || cases=(idle 1x 2x 3x 5x full)
for c in "${cases[@]}"; do
  case $c in idle | 1x | 2x | 3x | 5x | full) ;; *) echo "unknown case: $c (idle 1x 2x 3x 5x full)" >&2; exit 2 ;; esac
done

build="$top/build/release"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAZERU_TESTS=OFF >/dev/null
cmake --build "$build" -j 8 --target kazeru blit_floor >/dev/null
run="$build/run"
game_run=${GAME_RUN:-$run}

work=$(mktemp -d)
# Everything started, the programs before their X servers: a program whose server
# goes first can hang in Allegro's exit.
programs=() servers=()
stop_pids() {
  local pid
  for pid in "$@"; do kill "$pid" 2>/dev/null || true; done
  for pid in "$@"; do
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
stop_started() {
  stop_pids "${programs[@]}"
  stop_pids "${servers[@]}"
  programs=() servers=()
}
trap 'stop_started; rm -rf "$work"' EXIT
mkdir -p "$work/no-programs"  # no xmessage: a message cannot block the game
results="$work/results"
: >"$results"
hz=$(getconf CLK_TCK)

# start_xvfb WxH: an Xvfb on a display number it picks itself; sets xvfb_pid and
# xvfb_display.
start_xvfb() {
  local fifo n=""
  fifo=$(mktemp -u "$work/xvfb.XXXXXX")
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  xvfb_pid=$!
  servers+=("$xvfb_pid")
  read -r -t 10 n <"$fifo" || true
  rm -f "$fifo"
  [ -n "$n" ] || { echo "  Xvfb did not start" >&2; return 1; }
  xvfb_display=":$n"
  for _ in $(seq 50); do DISPLAY=$xvfb_display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat" 2>/dev/null; }
percent() { echo "scale=3; 100 * ($2 - $1) / ($hz * $seconds)" | bc; }
# A line of /proc/PID/status in MB: VmRSS (resident now) or VmHWM (its peak).
memory_mb() { awk -v k="$2:" '$1 == k {printf "%.1f", $2 / 1024}' "/proc/$1/status" 2>/dev/null; }

# running PID: not ended (a process that ended but is not yet waited for is a zombie).
running() { local state; state=$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null) && [ -n "$state" ] && [ "$state" != Z ]; }

# ended_early ROLE=PID ...: says which of them has ended, if any (true when one has).
ended_early() {
  local pair gone=""
  for pair in "$@"; do running "${pair#*=}" || gone+=" ${pair%%=*}"; done
  [ -n "$gone" ] || return 1
  echo "  ended early:$gone" >&2
}

# measure ROW PROGRAM PROGRAM_XVFB FLOOR FLOOR_XVFB: one line of the case's results,
# the four processes' shares of one core over the same seconds and the program's
# memory; fails when one of them has ended before the seconds are over.
measure() {
  local row=$1 pid a=() b=() t rss hwm
  shift
  local roles=("program=$1" "its-Xvfb=$2" "floor=$3" "floor's-Xvfb=$4")
  ended_early "${roles[@]}" && return 1
  for pid in "$@"; do a+=("$(cpu_ticks "$pid")"); done
  sleep "$seconds"
  for pid in "$@"; do b+=("$(cpu_ticks "$pid")"); done
  rss=$(memory_mb "$1" VmRSS) hwm=$(memory_mb "$1" VmHWM)
  ended_early "${roles[@]}" && return 1
  for t in "${a[@]}" "${b[@]}" "$rss" "$hwm"; do
    [ -n "$t" ] || { echo "  a figure could not be read" >&2; return 1; }
  done
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$row" "$(percent "${a[0]}" "${b[0]}")" "$(percent "${a[1]}" "${b[1]}")" \
    "$(percent "${a[2]}" "${b[2]}")" "$(percent "${a[3]}" "${b[3]}")" "$(cut -d' ' -f1 /proc/loadavg)" \
    "$rss" "$hwm" >>"$case_results"
  tail -n1 "$case_results" | awk -F'\t' '{printf "  %-6s program %s%%  its Xvfb %s%%  floor %s%%  floor'"'"'s Xvfb %s%%  load %s  memory %s MB (peak %s)\n", $1, $2, $3, $4, $5, $6, $7, $8}'
}

keys() { DISPLAY=$display xdotool "$@" || { echo "  xdotool failed" >&2; return 1; }; }

# run_case CASE: the program and a floor, each on its own Xvfb, for each of the
# case's rows, into case_results; fails when a process ended early or did not start.
# Called in a condition, where set -e does not hold: each step is checked.
run_case() {
  local desktop=1024x768 rows="bout" full=""
  case $1 in
    idle) rows="idle" ;;
    1x) rows="demo bout" ;;
    2x) desktop=1920x1080 rows="bout2x" ;;
    3x) desktop=2560x1440 rows="bout3x" ;;
    5x) desktop=3840x2160 rows="bout5x" ;;
    full) desktop=1920x1080 rows="full" full=1 ;;
  esac
  : >"$case_results"
  start_xvfb "$desktop" || return 1
  local display=$xvfb_display program_xvfb=$xvfb_pid
  start_xvfb 1024x768 || return 1
  local floor_display=$xvfb_display floor_xvfb=$xvfb_pid
  local program
  if [ "$1" = idle ]; then
    DISPLAY=$display "$run/blit_floor" --draw-nothing >/dev/null 2>&1 &
    program=$!
  else
    local folder="$work/game-$1"
    rm -rf "$folder"
    mkdir -p "$folder"
    ln -s "$game_run/data" "$folder/data"
    (cd "$folder" && exec env DISPLAY="$display" PATH="$work/no-programs" "$game_run/kazeru" >/dev/null 2>&1) &
    program=$!
  fi
  programs+=("$program")
  DISPLAY=$floor_display "$run/blit_floor" >/dev/null 2>&1 &
  local floor=$!
  programs+=("$floor")
  if [ "$1" = idle ]; then
    sleep 3
  else
    sleep 9  # intro and title are over; the demo runs
    keys mousemove 100 50 || return 1
    if [ -n "$full" ]; then
      keys keydown alt keydown Return sleep 0.15 keyup Return keyup alt || return 1
      sleep 2
    fi
  fi
  local row
  for row in $rows; do
    if [ "$row" != idle ] && [ "$row" != demo ]; then
      keys keydown F1 sleep 0.2 keyup F1 || return 1
      sleep 2
    fi
    measure "$row" "$program" "$program_xvfb" "$floor" "$floor_xvfb" || return 1
  done
  stop_started
}

tries=3
case_results="$work/case-results"
retried=() lost=()
echo "$rounds rounds of ${seconds} s: ${cases[*]}; the game of $game_run; $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq "$rounds"); do
  echo "round $round"
  for c in "${cases[@]}"; do
    done_case=""
    for try in $(seq "$tries"); do
      if run_case "$c"; then
        cat "$case_results" >>"$results"
        done_case=1
        break
      fi
      stop_started
      echo "  $c: try $try of $tries did not finish"
      retried+=("round $round $c, try $try")
    done
    [ -n "$done_case" ] || lost+=("round $round $c")
  done
done

python3 - "$results" <<'PY'
import statistics, sys
labels = {
    'idle': 'an Allegro window that waits on a 60 Hz timer and draws nothing',
    'demo': 'demo 1x (1024x768 desktop)',
    'bout': 'bout 1x (1024x768 desktop)',
    'bout2x': 'bout 2x (1920x1080 desktop)',
    'bout3x': 'bout 3x (2560x1440 desktop)',
    'bout5x': 'bout 5x (3840x2160 desktop)',
    'full': 'full screen bout, 1920x1080',
}
rows = {}
loads = []
floors = []
memory = {}
for line in open(sys.argv[1]):
    row, prog, xvfb, floor, floor_xvfb, load, rss, hwm = line.split('\t')
    m = memory.setdefault(row, ([], []))
    m[0].append(float(rss))
    m[1].append(float(hwm))
    prog, xvfb, floor, floor_xvfb = float(prog), float(xvfb), float(floor), float(floor_xvfb)
    loads.append(float(load))
    floors.append((floor, floor_xvfb))
    if floor <= 0 or floor_xvfb <= 0:
        continue
    r = rows.setdefault(row, ([], [], []))
    r[0].append(prog / floor)
    r[1].append(xvfb / floor_xvfb)
    r[2].append((prog + xvfb) / (floor + floor_xvfb))

def cell(values, digits=2):
    m = statistics.median(values)
    f = f'.{digits}f'
    return f'{m:{f}}' if len(values) < 2 else f'{m:{f}} ({min(values):{f}}-{max(values):{f}})'

print()
print('| | program / floor | Xvfb / floor\'s | sum / floor\'s sum |')
print('|---|---|---|---|')
for key, label in labels.items():
    if key in rows:
        print(f'| {label} | ' + ' | '.join(cell(v) for v in rows[key]) + ' |')
if memory:
    print()
    print('| | resident MB at the end | peak MB |')
    print('|---|---|---|')
    for key, label in labels.items():
        if key in memory:
            print(f'| {label} | ' + ' | '.join(cell(v, 1) for v in memory[key]) + ' |')
if floors:
    print()
    print(f'floor {statistics.median(f for f, _ in floors):.1f} % of a core, its Xvfb '
          f'{statistics.median(x for _, x in floors):.1f} % (medians); '
          f'load average {statistics.median(loads):.1f} (median; {min(loads):.1f} to {max(loads):.1f})')
PY
if [ ${#retried[@]} -gt 0 ]; then
  echo
  echo "run again after a process ended early: ${retried[*]/%/;}"
fi
if [ ${#lost[@]} -gt 0 ]; then
  echo "left out, every try failed: ${lost[*]/%/;}"
fi
