#!/usr/bin/env bash
# Plays the real game on the current X display with ALSA's default device made a file,
# and keeps what the device received: the demo for DEMO seconds, then a bout in which
# WHITE lands a point and goes on attacking for BOUT seconds, with music, effects and
# Bloody Gore on.  The device is paced to the rate it plays at, so the effects fall on
# the music as a player hears them.  Writes OUT (unsigned 16-bit stereo at 44100 Hz).
#   bash scripts/record_mix.sh GAME_BINARY OUT.raw [DEMO] [BOUT]
set -euo pipefail
KAZERU_BIN=$1
RUN_DIR=$(dirname "$KAZERU_BIN")
OUT_DIR=$(mktemp -d /tmp/kazeru-mix-XXXXXX)  # the screenshots the waits take
device=$(realpath -m "$2")
demo_seconds=${3:-15}
bout_seconds=${4:-20}
top=$(cd "$(dirname "$0")/.." && pwd)
source "$top/tests/acceptance/lib/common.bash"
source "$top/tests/acceptance/lib/sound.bash"
finish() { cleanup_game; rm -rf "$OUT_DIR"; }
trap finish EXIT

make_workdir
write_settings 0 0 1 50
rm -f "$device"
record_device_to "$device" paced
start_game
wait_for_window 60
focus_game
wait_for_colour 30 title 100 105 440 30 255,255,255 20
press space
wait_for_colour 30 demo 3 0 400 16 255,255,0 50
sleep "$demo_seconds"

press F1
wait_for_colour 20 bout 570 0 70 16 189,0,189 10
hold q
wait_for_dots hit 60 "$WHITE_BOARD" 1
release q
start=$SECONDS
while [ $((SECONDS - start)) -lt "$bout_seconds" ]; do
  for k in a w s x q; do press "$k" 0.25; done
done
kill "$GAME_PID"
wait "$GAME_PID" 2>/dev/null || true
