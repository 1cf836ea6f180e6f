#!/usr/bin/env bash
# The long soak: random play of the whole game for [seconds] of game time (default two
# hours) on a fast hand-driven clock, under AddressSanitizer, LeakSanitizer and UBSan,
# in the test build.  The test command runs the same soak for 90 s of game time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/test"
bash "$top/scripts/configure_test_build.sh"
cmake --build "$build" --target kazeru_tests -j 8 >/dev/null
export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
KAZERU_SOAK_SECONDS="${1:-7200}" "$build/tests/kazeru_tests" --gtest_filter='Soak.*'
