#!/usr/bin/env bash
# Writes every sound effect and 60 seconds of the tune as WAV files for review, with
# their levels, and a spectrogram of each when sox is there.
#   bash scripts/listen.sh [OUTDIR]     (default: build/listen/out)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/listen/out}
build="$top/build/listen"
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAZERU_TESTS=OFF -DKAZERU_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j 8 --target kazeru_export_sounds kazeru_music
mkdir -p "$out"

echo "Sound effects (22050 Hz, 16-bit mono):"
"$build/tools/listen/kazeru_export_sounds" "$out"

echo "Tune: rendering 60 s with sidplayfp (reSIDfp) ..."
sidplayfp -q -t60 -m -f44100 "-w$out/music.wav" "$build/run/data/music.sid" >/dev/null 2>&1 &
for voice in 1 2 3; do
  mutes=()
  for other in 1 2 3; do [ "$other" != "$voice" ] && mutes+=("-u$other"); done
  sidplayfp -q -t60 -m -f44100 "${mutes[@]}" "-w$out/music_voice$voice.wav" "$build/run/data/music.sid" >/dev/null 2>&1 &
done
wait

if command -v sox >/dev/null; then
  for f in "$out"/*.wav; do
    name=$(basename "$f" .wav)
    peak=$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/ {max=$3} /Minimum amplitude/ {min=-$3} END {p = max > min ? max : min; print 20 * log(p) / log(10)}')
    printf '%-22s peak %6.2f dBFS\n' "$name" "$peak"
    sox "$f" -n spectrogram -x 800 -y 257 -t "$name" -o "$out/$name.png" 2>/dev/null || true
  done
fi
echo "Written to $out"
