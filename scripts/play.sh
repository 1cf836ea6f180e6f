#!/usr/bin/env bash
# Sets up the machine, builds the game and its data, and starts it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$top/build/release" -DCMAKE_BUILD_TYPE=Release -DKAZERU_TESTS=OFF -DKAZERU_BENCHMARKS=OFF >/dev/null
cmake --build "$top/build/release" -j "$(nproc)"
cd "$top/build/release/run"
exec ./kazeru
