#!/usr/bin/env bash
# The game's answers to its command line, with no display needed: --help and
# --version on standard output with exit 0, anything it does not know refused on
# standard error with exit 2, and in no case a window or a file.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
tmp=$(mktemp -d /tmp/kazeru-cmdline-XXXXXX)
trap 'rm -rf "$tmp"' EXIT

passed=0
# check <arguments> <exit code> <what standard output starts with, or ""> <what standard error starts with, or "">
check() {
  local args=$1 code=$2 out=$3 err=$4 got=0
  # shellcheck disable=SC2086
  (cd "$tmp" && env -u DISPLAY "$KAZERU_BIN" $args >"$tmp/out" 2>"$tmp/err") || got=$?
  [ "$got" -eq "$code" ] || fail "'$args': exit code $got, not $code"
  if [ -n "$out" ]; then
    [ "$(head -c ${#out} "$tmp/out")" = "$out" ] || fail "'$args': printed '$(cat "$tmp/out")'"
  else
    [ ! -s "$tmp/out" ] || fail "'$args': printed '$(cat "$tmp/out")' on standard output"
  fi
  if [ -n "$err" ]; then
    [ "$(head -c ${#err} "$tmp/err")" = "$err" ] || fail "'$args': said '$(cat "$tmp/err")'"
  else
    [ ! -s "$tmp/err" ] || fail "'$args': said '$(cat "$tmp/err")' on standard error"
  fi
  [ -z "$(ls -A "$tmp" | grep -v '^out$\|^err$')" ] || fail "'$args': left files: $(ls -A "$tmp")"
  passed=$((passed + 1))
}

check "--help" 0 "usage: kazeru [--scale N] [--help] [--version]" ""
check "--version" 0 "kazeru " ""
check "--scale 2 --version" 0 "kazeru " ""
check "--bogus" 2 "" "kazeru: unknown option: --bogus"
grep -q "^usage: kazeru" "$tmp/err" || fail "no usage after the reason"
check "--help --bogus" 2 "" "kazeru: unknown option: --bogus"
check "--scale 9" 2 "" "kazeru: --scale needs a number from 1 to 8"
check "-h" 2 "" "kazeru: unknown option: -h"
echo "command_line: $passed passed, 0 failed"
