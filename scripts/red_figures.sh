#!/usr/bin/env bash
# RED's figures from measured fights, headless on the test build's data with a
# hand-driven clock at Speed "Normal": imitation (Q at close range taught, then the
# flying kick: RED's share of that attack from there before and after), the kite
# (S from 86 to 100 px, back leap while RED lies) over 10 games with RED's knowledge
# carried over, other program players beside it, and a WHITE who never touches a key
# for a table of seeds.  Markdown on standard output.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/test"
bash "$top/scripts/configure_test_build.sh"
cmake --build "$build" --target kazeru_fightplay -j "$(nproc)" >/dev/null
export ASAN_OPTIONS="detect_leaks=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
play="$build/test-tools/kazeru_fightplay"
echo "## Imitation"; echo; "$play" imitate 1; echo
echo "## The kite"; echo; "$play" kite 10 1 86 100; echo
echo "## Other players"; echo; "$play" strategies 10 1; echo
echo "## A WHITE who never touches a key"; echo; "$play" passive 1 2 3 19 2024 65535; echo
"$play" passive-steroids 1 2 3
