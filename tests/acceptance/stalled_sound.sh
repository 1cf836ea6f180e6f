#!/usr/bin/env bash
# A sound device that stops taking data: ALSA's default device writes into a FIFO that
# is held open but never read, so that Allegro's writes block once the pipe is full.
# ESC still opens the menu bar and the window's close button still ends the game in
# order (exit 0, settings saved); so does SIGTERM.  A FIFO that nobody opens for
# reading at all (the device never opens) means a game without sound, not a hung start.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
source "$(dirname "$0")/lib/sound.bash"
source "$(dirname "$0")/lib/run_end.bash"
trap cleanup_game EXIT

# A fresh WORK_DIR whose ALSA device is the FIFO $WORK_DIR/device.fifo (made, not
# opened); sets FIFO and GAME_HOME.
fifo_device() {
  make_workdir
  FIFO="$WORK_DIR/device.fifo"
  mkfifo "$FIFO"
  record_device_to "$FIFO"
}

# Bytes waiting in FIFO $1 (looked at through a read end of its own, reading nothing).
pipe_bytes() {
  python3 -c 'import array, fcntl, os, sys, termios
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NONBLOCK)
n = array.array("i", [0])
fcntl.ioctl(fd, termios.FIONREAD, n)
print(n[0])' "$1"
}

# The case's end, by "close" (the window's close button) or "TERM".
end_by() {
  local name=$1 how=$2
  if [ "$how" = close ]; then
    "$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
  else
    kill -TERM "$GAME_PID"
  fi
  wait_for_exit 20
  [ "$GAME_EXIT" -eq 0 ] || fail "$name: exit code $GAME_EXIT"
  check_settings_written "$name"
}

for how in close TERM; do
  name="stalled_sound_$how"
  fifo_device
  # Held open for reading and writing here, never read: the pipe fills and stays full.
  exec 7<>"$FIFO"
  start_quick_game "$name"
  sleep 2
  # The pipe is full: the device takes no more.
  [ "$(pipe_bytes "$FIFO")" -ge 65536 ] || fail "$name: the device's pipe is not full ($(pipe_bytes "$FIFO") bytes)"
  open_menu
  screenshot "${name}_menu"
  press Escape
  sleep 0.3
  end_by "$name" "$how"
  exec 7>&-
  end_case
  echo "$name: passed"
done

name=unopened_sound
fifo_device
start=$SECONDS
start_quick_game "$name"
grep -q "sound device did not open" "$WORK_DIR/stderr.txt" || fail "$name: no word on stderr: $(cat "$WORK_DIR/stderr.txt")"
open_menu
end_by "$name" close
end_case
echo "$name: passed"
echo "stalled_sound: 3 passed, 0 failed"
