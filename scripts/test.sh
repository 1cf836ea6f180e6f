#!/usr/bin/env bash
# Sets up the machine, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test.  Starts Xvfb when there is no display.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/test"
bash "$top/scripts/configure_test_build.sh"
cmake --build "$build" -j "$(nproc)"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
# Without a display the tests get an X server of their own.
run=()
if [ -z "${DISPLAY:-}" ] || ! xdpyinfo >/dev/null 2>&1; then
  run=(bash "$top/tests/acceptance/lib/own_display.sh")
fi
# A test that fails is run once more before the run counts it as failed: a few of the
# window scripts depend on a window manager's and an X server's timing, which a busy
# machine can miss.  Its first failure stays in the output.
"${run[@]}" ctest --output-on-failure --repeat until-pass:2 -j "$(nproc)" "$@"
