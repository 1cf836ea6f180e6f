#!/usr/bin/env bash
# Configures build/test as scripts/test.sh does (Ninja, RelWithDebInfo, sanitized),
# for the scripts that build their own targets in it: a run of one after the other
# then neither fails on another generator nor builds everything again for another
# build type.  Sets the machine up first, since Ninja is one of its packages.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build/test"
bash "$top/scripts/setup.sh"
# A folder that another generator made is configured afresh (its objects are rebuilt).
if [ -f "$build/CMakeCache.txt" ] && ! grep -qx 'CMAKE_GENERATOR:INTERNAL=Ninja' "$build/CMakeCache.txt"; then
  rm -rf "$build/CMakeCache.txt" "$build/CMakeFiles"
fi
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAZERU_SANITIZE=ON >/dev/null
