#!/usr/bin/env bash
# What reaches the sound device, measured at the device (ALSA's default device made a
# file): the tune alone in the demo (effects muted), the effects alone in a bout with
# hits (music muted), and a busy bout with Bloody Gore, music and effects together on
# the fastest stage.  The tune and the effects both reach the device, the music's peak
# lies 12 to 18 dB under the effects' peak, and no sample of any run is at full scale.
# The effects' peak is the one a sound reaches (the median over the bout's sounds):
# the bout's own highest peak depends on which sounds happened to overlap.
# The recordings stay as sound_*.raw (to listen: sox -t raw -e unsigned -b 16 -c 2
# -r 44100 sound_busy.raw busy.wav).
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/sound.bash"
trap cleanup_game EXIT

# One run of the game in a fresh folder, its device written to sound_$1.raw, with the
# settings $2 .. $5 (see write_settings); waits for the demo and leaves the game there.
start_recorded() {
  cleanup_game
  make_workdir
  write_settings "$2" "$3" "$4" "$5"
  DEVICE="$OUT_DIR/sound_$1.raw"
  rm -f "$DEVICE"
  record_device_to "$DEVICE"
  start_game
  wait_for_window 60
  focus_game
  wait_for_colour 30 "sound_$1_title" 100 105 440 30 255,255,255 20
  press space
  wait_for_colour 30 "sound_$1_demo" 3 0 400 16 255,255,0 50
}

# Closes the game; sets LEVELS to the device's levels (see device_levels).
stop_recorded() {
  "$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
  wait_for_exit 30
  [ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"
  LEVELS=$(device_levels "$DEVICE")
}

# A bout in which WHITE lands a point: the straight punch held until its board lights
# a dot (it outreaches RED's first attacks), then a few more seconds of every attack key.
fight() {
  press F1
  wait_for_colour 20 "sound_$1_bout" 570 0 70 16 189,0,189 10
  hold a
  wait_for_dots "sound_$1_hit" 60 "$WHITE_BOARD" 1
  release a
  local start=$SECONDS k
  while [ $((SECONDS - start)) -lt "$2" ]; do
    for k in a w s x q; do press "$k" 0.25; done
  done
}

# Checks one run's levels: sound reached the device and none of it at full scale.
check_levels() {
  local name=$1 peak=$2 full=$4 seconds=$5
  echo "$name: peak $peak dBFS, RMS $3 dBFS, $full samples at full scale, $seconds s"
  awk -v p="$peak" 'BEGIN { exit !(p > -60) }' || fail "$name: nothing reached the device (peak $peak dBFS)"
  [ "$full" -eq 0 ] || fail "$name: $full samples at full scale"
}

# The tune alone: 20 s of it, which holds passages near its loudest.
start_recorded music 1 0 0 50
wait_for_device_seconds "$DEVICE" 40 20
stop_recorded
read -r music_peak music_rms music_full music_seconds <<<"$LEVELS"
check_levels "music alone (demo, effects muted)" "$music_peak" "$music_rms" "$music_full" "$music_seconds"

# The effects alone, at the usual stage speed.
start_recorded effects 0 1 1 50
fight effects 4
stop_recorded
read -r effects_peak effects_rms effects_full effects_seconds <<<"$LEVELS"
check_levels "effects alone (bout, music muted)" "$effects_peak" "$effects_rms" "$effects_full" "$effects_seconds"
read -r sound_peak sounds <<<"$(device_sounds "$DEVICE")"
echo "effects alone: $sounds sounds, each peaking at $sound_peak dBFS (the median)"
[ "$sounds" -ge 2 ] || fail "only $sounds effects reached the device"

gap=$(awk -v m="$music_peak" -v e="$sound_peak" 'BEGIN { printf "%.2f", e - m }')
echo "the music's peak lies $gap dB under the effects' peak"
awk -v g="$gap" 'BEGIN { exit !(g >= 12 && g <= 18) }' || fail "the music's peak is $gap dB under the effects', not 12 to 18"

# Everything at once: music, effects and blood on the fastest stage, where attacks and
# their sounds come five times as often.
start_recorded busy 0 0 1 10
fight busy 4
stop_recorded
read -r busy_peak busy_rms busy_full busy_seconds <<<"$LEVELS"
check_levels "busy bout (music, effects, Bloody Gore, On steroids)" "$busy_peak" "$busy_rms" "$busy_full" "$busy_seconds"

echo "sound_levels: 1 passed, 0 failed"
