#!/usr/bin/env bash
# Builds the benchmarks without sanitizers (Release) and reports the game's figures,
# each the median of repeated runs:
#   - one logic step plus one drawn frame of a busy bout, against one plain 640 x 400
#     blit of the back buffer (goal: at most 8 times);
#   - the time from start to the first drawn frame (goal: under 250 ms) and the peak
#     memory of a headless start (goal: under 64 MiB).
# Usage: bash scripts/bench.sh [repetitions]   (default 10)
# Any other Google Benchmark run: build/bench/run/kazeru_bench --benchmark_filter=...
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
reps=${1:-10}
build="$top/build/bench"
bash "$top/scripts/setup.sh"
# The benchmarks share the test support library, so the tests are configured (not built).
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAZERU_TESTS=ON >/dev/null
cmake --build "$build" --target kazeru_bench kazeru_first_frame -j 8 >/dev/null
run="$build/run"

json=$(mktemp)
trap 'rm -f "$json"' EXIT
"$run/kazeru_bench" --benchmark_filter='BusyBoutStepAndFrame|PlainBackBufferBlit|StartToFirstFrame' \
  --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true \
  --benchmark_out="$json" --benchmark_out_format=json >/dev/null

frames=()
peaks=()
for _ in $(seq "$reps"); do
  out=$( { /usr/bin/time -v "$run/kazeru_first_frame"; } 2>&1 )
  frames+=("$(sed -n 's/^first frame after \([0-9.]*\) ms$/\1/p' <<<"$out")")
  peaks+=("$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\)/\1/p' <<<"$out")")
done

python3 - "$json" "${frames[*]}" "${peaks[*]}" <<'PY'
import json, statistics, sys
runs = {b['run_name']: b for b in json.load(open(sys.argv[1]))['benchmarks'] if b.get('aggregate_name') == 'median'}
def median_us(name):
    b = runs[name]
    scale = {'ns': 1e-3, 'us': 1.0, 'ms': 1e3}[b['time_unit']]
    return b['real_time'] * scale
bout, blit = median_us('BusyBoutStepAndFrame'), median_us('PlainBackBufferBlit')
start = median_us('StartToFirstFrame/iterations:5') / 1000
frames = [float(x) for x in sys.argv[2].split()]
peaks = [int(x) / 1024 for x in sys.argv[3].split()]
print(f"busy bout step + frame   {bout:9.1f} us  (median)")
print(f"plain 640x400 blit       {blit:9.1f} us  (median)")
print(f"ratio                    {bout / blit:9.2f}     (goal <= 8)")
print(f"Game to first frame      {start:9.1f} ms  (median, in the benchmark)")
print(f"start to first frame     {statistics.median(frames):9.1f} ms  (median of {len(frames)} headless starts; goal < 250)")
print(f"peak memory              {statistics.median(peaks):9.1f} MiB (median maximum RSS; goal < 64)")
PY
