# Shared by the sound-level test and scripts/listen.sh: record what the game sends to
# the sound device, and measure it.  Source after lib/common.bash.
#
# ALSA's default device becomes a file through the game's HOME: Allegro's ALSA driver
# then writes its whole mix there, unsigned 16-bit stereo at 44100 Hz.  The file device
# keeps no time of its own (it takes the mix about three times faster than it would
# play), so what it holds is right in level and content, not in timing, unless it is
# paced (below).

DEVICE_RATE=44100
DEVICE_BYTES_PER_SECOND=$((DEVICE_RATE * 4))

# A HOME in WORK_DIR whose ALSA default device writes to the file $1; sets GAME_HOME.
# With "paced" as $2 the file is written through a pipe at the rate it would play, so
# that the effects fall on the music as a player hears them.
record_device_to() {
  local file=$1 target
  GAME_HOME="$WORK_DIR/home"
  mkdir -p "$GAME_HOME"
  target=$file
  if [ "${2:-}" = paced ]; then
    # The game runs without a PATH: the pipe names the interpreter itself.
    target="|$(python3 -c 'import sys; print(sys.executable)') $(dirname "${BASH_SOURCE[0]}")/pace.py"
    target="$target $DEVICE_BYTES_PER_SECOND $file"
  fi
  printf 'pcm.!default { type file; slave.pcm "null"; file "%s"; format "raw" }\n' "$target" >"$GAME_HOME/.asoundrc"
}

# settings.dat in WORK_DIR with effects muted $1, music muted $2, Bloody Gore $3 (0 or
# 1) and the stage period $4 in milliseconds; windowed, the computer not passive.
write_settings() {
  local period=$4
  printf "\\x00\\x$(printf %02x "$1")\\x$(printf %02x "$2")\\x$(printf %02x "$3")\\x00\\x00\\x00\\x00" >"$WORK_DIR/settings.dat"
  printf "\\x$(printf %02x $((period & 255)))\\x$(printf %02x $((period >> 8 & 255)))\\x00\\x00" >>"$WORK_DIR/settings.dat"
}

# Seconds of sound the device has received in file $1 (whole seconds).
device_seconds() {
  local bytes
  bytes=$(stat -c %s "$1" 2>/dev/null || echo 0)
  echo $((bytes / DEVICE_BYTES_PER_SECOND))
}

# Waits up to $2 seconds until file $1 holds $3 more seconds of sound than now.
wait_for_device_seconds() {
  local file=$1 seconds=$2 more=$3 start=$SECONDS want
  want=$(($(device_seconds "$file") + more))
  while [ "$(device_seconds "$file")" -lt "$want" ]; do
    [ $((SECONDS - start)) -lt "$seconds" ] || fail "$file: not $more s more of sound within ${seconds}s"
    sleep 0.2
  done
}

# "PEAK_DBFS RMS_DBFS FULL_SCALE_SAMPLES SECONDS" of the device file $1 (see device.py).
device_levels() { python3 "$(dirname "${BASH_SOURCE[0]}")/device.py" levels "$1"; }

# "PEAK_DBFS COUNT" of the sounds in device file $1, the median of their peaks and how
# many there were (see device.py).
device_sounds() { python3 "$(dirname "${BASH_SOURCE[0]}")/device.py" sounds "$1"; }
