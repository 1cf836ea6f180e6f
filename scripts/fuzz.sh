#!/usr/bin/env bash
# Fuzzes every file the game reads with libFuzzer under AddressSanitizer and UBSan
# (clang-14).  Not part of the test command.
#   bash scripts/fuzz.sh [seconds] [jobs] [target ...]
# seconds: how long each target runs (default 60); jobs: parallel workers per target
# (default 1).  Targets (default all, run side by side): zip settings highscore
# knowledge boxdata asset tune.  Corpora, crashing inputs and logs stay in build/fuzz/.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
jobs=${2:-1}
shift $(( $# > 2 ? 2 : $# ))
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(zip settings highscore knowledge boxdata asset tune)
build="$top/build/fuzz"
CC=clang-14 CXX=clang++-14 cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKAZERU_FUZZ=ON -DKAZERU_TESTS=OFF -DKAZERU_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target kazeru_music $(printf 'kazeru_%s_fuzz ' "${targets[@]}") -j 8 >/dev/null

# Seeds: a few well-formed files of each kind, made here.
seed() {  # seed <target> <file name> : bytes from stdin
  mkdir -p "$build/corpus/$1"
  if [ -e "$build/corpus/$1/$2" ]; then cat > /dev/null; else cat > "$build/corpus/$1/$2"; fi
}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(
  cd "$tmp"
  mkdir -p gfx/player
  printf '0:1:2:3\r\n4:5:6:7\r\n' > gfx/player/boxdata.txt
  printf 'a\nb\n\nc' > attackinfo.txt
  head -c 3000 /dev/zero | tr '\0' 'k' > k.txt
  : > empty.txt
  mkdir -p zip && zip -q -0 -r zip/infozip-stored.zip gfx attackinfo.txt empty.txt
  zip -q -9 -r zip/infozip-deflated.zip gfx attackinfo.txt k.txt
  python3 - <<'PY'
import struct, zipfile
for name, method in (('py-stored', zipfile.ZIP_STORED), ('py-deflated', zipfile.ZIP_DEFLATED)):
    with zipfile.ZipFile('zip/' + name + '.zip', 'w', method) as z:
        z.write('attackinfo.txt')
        z.write('k.txt')
        z.writestr('sfx/x.wav', b'RIFF\x24\x00\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\x11\x2b\x00\x00\x11\x2b\x00\x00\x01\x00\x08\x00data\x00\x00\x00\x00')
open('settings-full', 'wb').write(bytes([0, 1, 0, 1, 0, 0, 0, 0]) + struct.pack('<I', 50))
open('settings-short', 'wb').write(bytes([1, 1, 1]))
table = b''.join(n.ljust(4, b'\0') + struct.pack('<ii', b, s)
                 for n, b, s in ((b'ABC', 4, 9000), (b'XY', 2, 1200), (b'Q', 0, 30), (b'WXYZ', 1, 500)))
open('highscore-part', 'wb').write(table)
open('highscore-full', 'wb').write((table * 3)[:120] + struct.pack('<ii', 3, 77))
PY
)
for f in "$tmp"/zip/*.zip; do seed zip "$(basename "$f")" < "$f"; done
seed settings full < "$tmp/settings-full"
seed settings short < "$tmp/settings-short"
seed highscore part < "$tmp/highscore-part"
seed highscore full < "$tmp/highscore-full"
printf '1:62:3:0:6\n0:40:0:0:2\r\n1:-5:1:17:22\n\n1:62:3:0:6\n1:20:0:0:99\n' | seed knowledge lines
printf '1:62:3:0:6' | seed knowledge one
printf '2 40 30 60 44\r\n5 10 70 30 80\r\n9 0 90 25 100\r\n15 12 20 40 40\r\n' | seed boxdata boxes
printf '26 1 2 3 4\n27 5 6\n28  7 8 9 10\n39 9 9 1 1\n41 0 0 0 0 \n' | seed boxdata odd
# Pictures (BMP, PCX, TGA), a font grid and samples, each behind the byte that picks
# its kind in the asset target.
convert -size 24x16 xc:'#ff00ff' -fill '#3050a0' -draw 'rectangle 3,2 15,12' "BMP3:$tmp/p.bmp"
convert -size 24x16 xc:'#ff00ff' -fill '#3050a0' -draw 'circle 8,8 12,12' -colors 16 "$tmp/p.pcx"
convert -size 24x16 xc:'#ff00ff' -fill '#3050a0' -draw 'rectangle 1,1 9,9' "$tmp/p.tga"
convert -size 37x10 xc:'#ffff00' -fill black -draw 'rectangle 1,1 8,8' -draw 'rectangle 10,1 17,8' \
  -draw 'rectangle 19,1 26,8' -draw 'rectangle 28,1 35,8' -colors 4 "$tmp/f.pcx"
sox -n -r 11025 -b 8 -c 1 "$tmp/s8.wav" synth 0.02 sine 440
sox -n -r 22050 -b 16 -c 2 "$tmp/s16.wav" synth 0.02 square 300
{ printf '\0'; cat "$tmp/p.bmp"; } | seed asset bmp
{ printf '\1'; cat "$tmp/p.pcx"; } | seed asset pcx
{ printf '\2'; cat "$tmp/p.tga"; } | seed asset tga
{ printf '\3'; cat "$tmp/f.pcx"; } | seed asset font
{ printf '\4'; cat "$tmp/s8.wav"; } | seed asset wav8
{ printf '\4'; cat "$tmp/s16.wav"; } | seed asset wav16
# The game's own tune, alone and with a short song length beside it (the last byte
# picks the mode), and a kept pass of 0.1 s for it.
{ cat "$build/run/data/music.sid"; printf '\0'; } | seed tune game
{ printf '0:01.500\\#'; cat "$build/run/data/music.sid"; printf '\1'; } | seed tune game-looped
python3 -c "
import struct, sys
loop, seam = 4410, 2205
head = b'KZTUNE1\n' + struct.pack('<IIQQQ', 44100, seam, loop, 0, 0)
sys.stdout.buffer.write(head + bytes(2 * (loop + seam)) + b'\x02')" | seed tune kept-pass

printf 'local="PK\\x03\\x04"\ncentral="PK\\x01\\x02"\nend="PK\\x05\\x06"\n' > "$build/zip.dict"

# Allocations the sanitizer refuses (a picture of negative height, gigabytes asked for)
# are findings, not something to step over.
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/logs"
pids=()
for t in "${targets[@]}"; do
  mkdir -p "$build/artifacts/$t" "$build/work/$t"
  rm -f "$build/logs/$t"-*.log
  extra=()
  [ "$t" = zip ] && extra+=(-dict="$build/zip.dict")
  # Each worker is a fuzzer process of its own on the target's shared corpus, with a
  # log of its own (libFuzzer's -jobs would write theirs into the folder the target
  # moves to at start, which goes when it ends).
  for j in $(seq "$jobs"); do
    (
      cd "$build/work/$t"
      exec "$build/tests/fuzz/kazeru_${t}_fuzz" -max_total_time="$seconds" -timeout=10 -max_len=65536 \
        -print_final_stats=1 "${extra[@]}" -artifact_prefix="$build/artifacts/$t/" "$build/corpus/$t"
    ) > "$build/logs/$t-$j.log" 2>&1 &
    pids+=($!)
  done
done
status=0
for pid in "${pids[@]}"; do wait "$pid" || status=1; done

# One line per target: runs, coverage, corpus and what was found.
for t in "${targets[@]}"; do
  logs=("$build/logs/$t"-*.log)
  # (A log without the line is no reason to stop: grep finding nothing is not an error here.)
  runs=$( { grep -h '^stat::number_of_executed_units' "${logs[@]}" 2>/dev/null || true; } | awk '{s+=$2} END {print s+0}')
  cov=$( { grep -h ' cov: ' "${logs[@]}" 2>/dev/null || true; } | sed 's/.* cov: \([0-9]*\).*/\1/' | sort -n | tail -1)
  found=$(find "$build/artifacts/$t" -type f | wc -l)
  printf '%-10s runs %-10s cov %-6s corpus %-5s crashes/leaks/timeouts %s\n' "$t" "$runs" "${cov:-?}" \
    "$(ls "$build/corpus/$t" | wc -l)" "$found"
  [ "$found" -eq 0 ] || status=1
done
exit $status
