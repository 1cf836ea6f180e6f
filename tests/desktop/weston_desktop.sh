#!/usr/bin/env bash
# The game under weston with Xwayland, the way most Linux desktops run X programs
# today: weston draws into a 1920 x 1080 window of an Xvfb of its own and gives the
# game an Xwayland display.  The keys go the whole way a player's do: xdotool types
# into weston's window, weston hands them to Xwayland.  ALT+ENTER puts the game into
# weston's full screen (no grab) and out again, F1 starts a bout in full screen, and
# a close request ends the game in order.  Wayland lets no program place its own
# window, so where the window comes back is weston's choice; only its size is
# checked.
#
# Runs in a mount and network namespace of its own, so that weston's X display
# numbers never meet those of other tests.  Skipped (exit 77) where weston, Xwayland
# or the namespace cannot be had.
#
# Run on its own, not by the test command (it needs root for its namespace and adds a
# weston and two X servers to the machine's load); each step that fails says where:
#   KAZERU_TEST_TOOLS=build/test/test-tools bash tests/desktop/weston_desktop.sh \
#     "$PWD/build/test/run/kazeru" "$PWD/build/test/run" /tmp
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
skip() { echo "weston_desktop: skipped: $*"; exit 77; }
command -v weston >/dev/null || skip "no weston"
command -v Xwayland >/dev/null || skip "no Xwayland"
if [ -z "${KAZERU_OWN_NAMESPACE:-}" ]; then
  unshare -mn true 2>/dev/null || skip "no namespace of its own (unshare -mn needs root)"
  exec unshare -mn env KAZERU_OWN_NAMESPACE=1 bash "$0" "$@"
fi
source "$(dirname "$0")/../acceptance/lib/common.bash"
set -o errtrace
trap 'echo "weston_desktop: line $LINENO: $BASH_COMMAND failed" >&2' ERR
mount -t tmpfs none /tmp/.X11-unix
ip link set lo up 2>/dev/null || true

runtime=$(mktemp -d /tmp/kazeru-weston-XXXXXX)
chmod 700 "$runtime"
WESTON_PID=""
finish() {
  cleanup_game
  [ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null || true
  rm -rf "$runtime"
  return 0
}
trap finish EXIT

use_own_display 1920x1080
OUTER=$DISPLAY
# No panel: a click that lands on its launcher would open a terminal over the game.
printf '[shell]\npanel-position=none\n' >"$runtime/weston.ini"
XDG_RUNTIME_DIR=$runtime weston --config="$runtime/weston.ini" --backend=x11-backend.so --width=1920 --height=1080 \
  --xwayland --socket=kazeru-test --idle-time=0 --log="$runtime/weston.log" >/dev/null 2>&1 &
WESTON_PID=$!
inner=""
for _ in $(seq 100); do
  # The log may not be there yet: sed's failure must not end the script (pipefail).
  inner=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$runtime/weston.log" 2>/dev/null | head -n1 || true)
  [ -n "$inner" ] && break
  kill -0 "$WESTON_PID" 2>/dev/null || skip "weston does not run here: $(tail -n3 "$runtime/weston.log" 2>/dev/null)"
  sleep 0.1
done
[ -n "$inner" ] || skip "weston gave no Xwayland display"
export DISPLAY=$inner

make_workdir
start_game
wait_for_window 60
passed=0
xprop -id "$WINDOW_ID" WM_CLASS | grep -qF '"kazeru", "Kazeru"' || fail "WM_CLASS is $(xprop -id "$WINDOW_ID" WM_CLASS)"
[ "$(xprop -id "$WINDOW_ID" _NET_WM_PID | sed -n 's/.* = //p')" = "$GAME_PID" ] || fail "no _NET_WM_PID"
passed=$((passed + 1))

# Input as a player gives it: into weston's window on the outer display, over the
# game's window (weston's output lies at the outer screen's top left).
outer() { DISPLAY=$OUTER xdotool "$@"; }
over_game() {
  local x y w h
  read -r x y w h <<<"$(window_geometry)"
  outer mousemove $((x + w / 2)) $((y + h / 2))
  sleep 0.2
}
key() { over_game; outer keydown "$1"; sleep 0.15; outer keyup "$1"; }
# weston gives the keyboard to the window clicked; a key it took before its shell
# was ready is lost, so the click and the keys are tried again.
weston_alt_enter() {
  local want=$1
  for _ in 1 2 3; do
    over_game
    outer click 1
    sleep 0.3
    outer keydown alt keydown Return; sleep 0.2; outer keyup Return keyup alt
    full_screen_turns "$want" && return 0
  done
  fail "ALT+ENTER: full screen did not turn $want"
}

# The game reads its keys once the title shows (its white credit line, at 2x).
wait_for_colour 60 weston_title 200 210 880 60 255,255,255 80
weston_alt_enter on
[ "$(window_geometry)" = "0 0 1920 1080" ] || fail "full screen covers $(window_geometry), not the whole output"
grabs=$("$KAZERU_TEST_TOOLS/grab_check") || fail "full screen holds a grab: $grabs"
passed=$((passed + 1))

wait_for_colour 40 weston_demo $((320 + 3 * 2)) 140 800 32 255,255,0 100
key F1
wait_for_colour 15 weston_bout $((320 + 570 * 2)) 140 140 32 189,0,189 20
passed=$((passed + 1))

weston_alt_enter off
[ "$(window_geometry | cut -d' ' -f3-)" = "1280 800" ] || fail "the window came back as $(window_geometry), not 2x"
key Escape  # the keys still reach the game: the menu bar opens
wait_for_colour 10 weston_menu 0 0 1280 16 212,208,200 600
passed=$((passed + 1))

"$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT after the close request"
[ -f "$WORK_DIR/settings.dat" ] || fail "settings.dat not written"
passed=$((passed + 1))
echo "weston_desktop: $passed passed, 0 failed"
