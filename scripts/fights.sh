#!/usr/bin/env bash
# Simulated play for review: [seconds] of game time (default 1200, twenty minutes) of
# a WHITE pressing random keys against RED with the built-in knowledge, at Speed
# "Normal", headless on a hand-driven clock in the test build, and games against a
# WHITE who never touches a key.  Prints RED's attacks, whom they were thrown at and
# every fall by kind; the figures of the random game are left in
# build/test/test-output/fights.txt.  The test command plays 180 s of it.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/test"
bash "$top/scripts/configure_test_build.sh"
cmake --build "$build" --target kazeru_tests -j "$(nproc)" >/dev/null
export ASAN_OPTIONS="detect_leaks=1" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$top/tests/lsan.supp:print_suppressions=0"
KAZERU_FIGHT_SECONDS="${1:-1200}" "$build/tests/kazeru_tests" --gtest_filter='RandomWhite.*:*PassiveWhite.*'
