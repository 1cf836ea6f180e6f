#!/usr/bin/env bash
# Writes every sound effect, 60 seconds of the tune and what the sound device receives
# from the real game as WAV files for review, with their levels, and a spectrogram of
# each when sox is there.
#   bash scripts/listen.sh [OUTDIR]     (default: build/listen/out)
#
#   music.wav, music_voiceN.wav  the tune as the sidplayfp command plays it (its level)
#   music_pass.wav               one pass of the tune as the game streams it, before
#                                the music's 0.15 volume
#   device_mix.wav               the game's own mix at the device: the demo, then a bout
#                                with hits, music, effects and Bloody Gore
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/build/listen/out}
build="$top/build/listen"
bash "$top/scripts/setup.sh"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKAZERU_TESTS=OFF -DKAZERU_BENCHMARKS=OFF >/dev/null
cmake --build "$build" -j 8 --target kazeru_export_sounds kazeru_music kazeru kazeru_data
mkdir -p "$out"
out=$(cd "$out" && pwd)

echo "Sound effects (22050 Hz, 16-bit mono):"
"$build/tools/listen/kazeru_export_sounds" "$out"

echo "Tune: rendering 60 s with sidplayfp (reSIDfp) ..."
sidplayfp -q -t60 -m -f44100 "-w$out/music.wav" "$build/run/data/music.sid" >/dev/null 2>&1 &
for voice in 1 2 3; do
  mutes=()
  for other in 1 2 3; do [ "$other" != "$voice" ] && mutes+=("-u$other"); done
  sidplayfp -q -t60 -m -f44100 "${mutes[@]}" "-w$out/music_voice$voice.wav" "$build/run/data/music.sid" >/dev/null 2>&1 &
done

echo "The game's mix at the sound device: the demo and a bout (about a minute) ..."
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  bash "$top/scripts/record_mix.sh" "$build/run/kazeru" "$out/device_mix.raw"
else
  xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$top/scripts/record_mix.sh" "$build/run/kazeru" "$out/device_mix.raw"
fi
wait

if command -v sox >/dev/null; then
  # The kept pass: a 40-byte header, then the pass and its continuation as 16-bit samples.
  pass_samples=$(od -An -t u8 -j 16 -N 8 "$build/run/data/music.pcm" | tr -d ' ')
  head -c $((40 + pass_samples * 2)) "$build/run/data/music.pcm" | tail -c $((pass_samples * 2)) |
    sox -t raw -e signed -b 16 -c 1 -r 44100 -L - "$out/music_pass.wav"
  sox -t raw -e unsigned -b 16 -c 2 -r 44100 "$out/device_mix.raw" "$out/device_mix.wav"
  rm -f "$out/device_mix.raw"
  for f in "$out"/*.wav; do
    name=$(basename "$f" .wav)
    read -r peak rms <<<"$(sox "$f" -n stat 2>&1 | awk '/Maximum amplitude/ {max=$3} /Minimum amplitude/ {min=-$3}
      /RMS +amplitude/ {rms=$3} END {p = max > min ? max : min; print 20 * log(p) / log(10), 20 * log(rms) / log(10)}')"
    printf '%-22s peak %6.2f dBFS  RMS %6.2f dBFS\n' "$name" "$peak" "$rms"
    sox "$f" -n spectrogram -x 800 -y 257 -t "$name" -o "$out/$name.png" 2>/dev/null || true
  done
fi
echo "Written to $out"
