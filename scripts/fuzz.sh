#!/usr/bin/env bash
# Fuzzes the ZIP reader with libFuzzer under AddressSanitizer and UBSan (clang-14).
#   bash scripts/fuzz.sh [seconds] [jobs]     default: 60 seconds, 1 job
# Seeds are archives written by Info-ZIP and Python; the corpus and any crashing
# inputs stay in build/fuzz/.  Not part of the test command.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-1}
build="$top/build/fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKAZERU_FUZZ=ON -DKAZERU_TESTS=OFF -DKAZERU_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target kazeru_zip_fuzz -j 8 >/dev/null

corpus="$build/corpus"
artifacts="$build/artifacts"
mkdir -p "$corpus" "$artifacts"
if [ -z "$(ls -A "$corpus")" ]; then
  seeds=$(mktemp -d)
  (
    cd "$seeds"
    mkdir -p gfx/player
    printf '0:1:2:3\r\n4:5:6:7\r\n' > gfx/player/boxdata.txt
    printf 'a\nb\n\nc' > attackinfo.txt
    head -c 3000 /dev/zero | tr '\0' 'k' > k.txt
    : > empty.txt
    zip -q -0 -r "$corpus/infozip-stored.zip" gfx attackinfo.txt empty.txt
    zip -q -9 -r "$corpus/infozip-deflated.zip" gfx attackinfo.txt k.txt
    python3 -c "
import zipfile
for name, method in (('py-stored', zipfile.ZIP_STORED), ('py-deflated', zipfile.ZIP_DEFLATED)):
    with zipfile.ZipFile('$corpus/' + name + '.zip', 'w', method) as z:
        z.write('attackinfo.txt')
        z.write('k.txt')
        z.writestr('sfx/x.wav', b'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x11\x2b\x00\x00\x11\x2b\x00\x00\x01\x00\x08\x00data\x00\x00\x00\x00')
"
  )
  rm -rf "$seeds"
fi
printf 'local="PK\\x03\\x04"\ncentral="PK\\x01\\x02"\nend="PK\\x05\\x06"\n' > "$build/zip.dict"

cd "$build"
export ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
if [ "$jobs" -gt 1 ]; then
  ./tests/fuzz/kazeru_zip_fuzz -max_total_time="$seconds" -timeout=10 -max_len=65536 \
    -dict="$build/zip.dict" -artifact_prefix="$artifacts/" -jobs="$jobs" -workers="$jobs" "$corpus"
else
  ./tests/fuzz/kazeru_zip_fuzz -max_total_time="$seconds" -timeout=10 -max_len=65536 \
    -dict="$build/zip.dict" -artifact_prefix="$artifacts/" "$corpus"
fi
