# Shared by the acceptance scripts: start the real game in a scratch working folder
# under the current X display, find its window, send real input, take screenshots.
# Usage in a script: source this file after setting KAZERU_BIN, RUN_DIR and OUT_DIR.
set -euo pipefail

fail() { echo "FAIL: $*" >&2; exit 1; }

# data/ in folder $1: a link to each file of the build's generated data, so that what
# the game writes there (RED's learned knowledge) stays in that folder.  What a game
# played in the run folder learned is left out.
link_data() {
  mkdir -p "$1/data"
  local f
  for f in "$RUN_DIR"/data/*; do
    [ "$(basename "$f")" = learned_attackinfo.txt ] && continue
    ln -s "$f" "$1/data/"
  done
}

# A fresh working folder whose data/ is the build's generated data.
make_workdir() {
  WORK_DIR=$(mktemp -d /tmp/kazeru-accept-XXXXXX)
  link_data "$WORK_DIR"
}

# Starts the game in WORK_DIR with the options given; sets GAME_PID.  The game runs
# with an empty PATH, so that Allegro finds no xmessage: a message box then prints on
# stdout instead of blocking the run (the messages are checked there).  GAME_HOME,
# when set, is its HOME.
start_game() {
  mkdir -p "$WORK_DIR/no-programs"
  ( cd "$WORK_DIR" && exec env PATH="$WORK_DIR/no-programs" ${GAME_HOME:+HOME="$GAME_HOME"} "$KAZERU_BIN" "$@" \
      >"$WORK_DIR/stdout.txt" 2>"$WORK_DIR/stderr.txt" ) &
  GAME_PID=$!
}

# Fails with the exit code and the last lines the game wrote on standard error.
game_ended_early() {
  local code
  set +e; wait "$GAME_PID" 2>/dev/null; code=$?; set -e
  fail "the game ended before its window appeared (exit $code): $(tail -n 20 "$WORK_DIR/stderr.txt" 2>/dev/null)"
}

# Waits up to $1 seconds for the game's window; sets WINDOW_ID.
wait_for_window() {
  local seconds=${1:-30}
  WINDOW_ID=""
  for _ in $(seq $((seconds * 10))); do
    WINDOW_ID=$(xdotool search --pid "$GAME_PID" --onlyvisible --name 'Kazeru' 2>/dev/null | head -n1 || true)
    [ -n "$WINDOW_ID" ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || game_ended_early
    sleep 0.1
  done
  fail "no window titled Kazeru within ${seconds}s"
}

# Waits up to $1 seconds until the window shows more than the loading screen (all
# black around the hourglass): keys pressed before that are not read.  A busy machine
# can take seconds to load.  The window must not be in full screen yet.
wait_for_game_keys() {
  local seconds=${1:-60}
  for _ in $(seq $((seconds * 2))); do
    screenshot loading_probe
    [ "$(count_colour loading_probe 0 0 64 64 0,0,0)" -lt 4096 ] && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended on its loading screen"
    sleep 0.5
  done
  fail "the game was still loading after ${seconds}s"
}

# Keys reach Allegro only while the pointer is over its window.
focus_game() { xdotool mousemove --window "$WINDOW_ID" 100 50; }
press() { focus_game; xdotool keydown "$1"; sleep "${2:-0.15}"; xdotool keyup "$1"; }
# A key held down across many logic steps (a fighter's attack repeats while held).
hold() { focus_game; xdotool keydown "$1"; }
release() { xdotool keyup "$1"; }

screenshot() { import -window "$WINDOW_ID" "$OUT_DIR/$1.png"; }

# Prints the colour of one pixel of a screenshot as R,G,B.
pixel() { convert "$OUT_DIR/$1.png" -format "%[fx:int(255*u.p{$2,$3}.r)],%[fx:int(255*u.p{$2,$3}.g)],%[fx:int(255*u.p{$2,$3}.b)]" info:; }

# Waits up to $1 seconds for the game to end; sets GAME_EXIT.
wait_for_exit() {
  local seconds=${1:-30}
  for _ in $(seq $((seconds * 10))); do
    if ! kill -0 "$GAME_PID" 2>/dev/null; then
      set +e; wait "$GAME_PID"; GAME_EXIT=$?; set -e
      return 0
    fi
    sleep 0.1
  done
  kill -9 "$GAME_PID" 2>/dev/null || true
  fail "the game did not end within ${seconds}s"
}

# The bytes of WORK_DIR's settings.dat, in decimal, separated by single spaces.
settings_bytes() { od -An -tu1 -v "$WORK_DIR/settings.dat" | tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }

# Runs from an EXIT trap: must not change the script's exit status.
cleanup_game() {
  if [ -n "${GAME_PID:-}" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -9 "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "${WORK_DIR:-}" ]; then rm -rf "$WORK_DIR"; fi
  if [ -n "${OWN_XVFB_PID:-}" ]; then kill "$OWN_XVFB_PID" 2>/dev/null || true; fi
  return 0
}

# The rest of the script runs on an Xvfb of its own with a desktop of $1 (WxH); it
# ends with the script (cleanup_game).
use_own_display() {
  local fifo n=""
  # Xvfb chooses a free display number itself and writes it to the pipe: two tests
  # starting at once can never end up on the same server.
  fifo=$(mktemp -u /tmp/kazeru-xvfb.XXXXXX)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  OWN_XVFB_PID=$!
  read -r -t 10 n <"$fifo" || true
  rm -f "$fifo"
  if [ -n "$n" ]; then
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && return 0; sleep 0.1; done
  fi
  kill "$OWN_XVFB_PID" 2>/dev/null || true
  OWN_XVFB_PID=""
  fail "no Xvfb with a $1 desktop"
}

# Number of pixels of exactly R,G,B in the W x H rectangle at X,Y of a screenshot.
# The matching pixels are marked in a colour of their own first, so that black and
# white can be counted too.
count_colour() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 rgb=$6 mark="rgb(1,2,3)"
  convert "$OUT_DIR/$shot.png" -crop "${w}x${h}+${x}+${y}" +repage \
    -fill "$mark" -opaque "rgb($rgb)" -fill black +opaque "$mark" -fill white -opaque "$mark" \
    -colorspace gray -format "%[fx:round(mean*w*h)]" info:
}

# Waits until a screenshot taken every half second has at least N pixels of R,G,B in
# the rectangle; fails after $1 seconds.  The last screenshot stays as NAME.
wait_for_colour() {
  local seconds=$1 name=$2 x=$3 y=$4 w=$5 h=$6 rgb=$7 n=${8:-1}
  for _ in $(seq $((seconds * 2))); do
    screenshot "$name"
    [ "$(count_colour "$name" "$x" "$y" "$w" "$h" "$rgb")" -ge "$n" ] && return 0
    sleep 0.5
  done
  fail "$name: no $rgb in ${w}x${h}+${x}+${y} within ${seconds}s"
}

# The menu's geometry as the game lays it out (see tests/tools/menu_layout.cpp).
# Worked out in a folder of its own, so the game's folder stays untouched.
load_menu_layout() {
  local dir
  dir=$(mktemp -d /tmp/kazeru-layout-XXXXXX)
  link_data "$dir"
  MENU_LAYOUT=$(cd "$dir" && "$KAZERU_TEST_TOOLS/menu_layout")
  rm -rf "$dir"
}

# Centre of a header ("File") or entry ("Config/Bloody Gore") as "X Y".
menu_point() {
  echo "$MENU_LAYOUT" | awk -v want="$1" '{
      text = $2; for (i = 3; i <= NF - 4; i++) text = text " " $i
      if (text == want) { print int($(NF-3) + $(NF-1) / 2), int($(NF-2) + $NF / 2); exit }
    }'
}

# A real click: the button stays down across a drawn frame.
click_at() {
  xdotool mousemove --window "$WINDOW_ID" "$1" "$2"
  sleep 0.15
  xdotool mousedown 1; sleep 0.15; xdotool mouseup 1
  sleep 0.15
}

# Whether the menu bar is showing: its face colour across the top of the screen.
menu_is_open() {
  screenshot menu_probe
  [ "$(count_colour menu_probe 300 2 300 4 212,208,200)" -gt 600 ]
}

# Presses ESC until the bar shows (a slow machine may miss a short press).
open_menu() {
  for _ in $(seq 5); do
    menu_is_open && return 0
    press Escape
    sleep 0.4
  done
  menu_is_open || fail "ESC does not open the menu bar"
}

# Opens the bar, hovers a header until its list shows, clicks an entry and waits for
# the game to take the command (which closes the bar).
choose_from_menu() {
  local header=$1 entry=$2 x y
  open_menu
  # shellcheck disable=SC2046
  xdotool mousemove --window "$WINDOW_ID" $(menu_point "$header")
  read -r x y <<<"$(menu_point "$header/$entry")"
  for _ in $(seq 20); do
    screenshot menu_probe
    # The entry's text area is light while its list shows.
    [ "$(count_colour menu_probe $((x + 20)) $((y - 3)) 20 6 240,240,240)" -gt 20 ] && break
    sleep 0.2
  done
  click_at "$x" "$y"
  for _ in $(seq 20); do
    menu_is_open || return 0
    sleep 0.2
  done
  fail "the click on $header/$entry was not taken"
}

# Lit dots of the scoreboard at x = $2 (WHITE 10, RED 200) in a screenshot: each lit
# dot is a 10 x 10 picture with 18 pixels of its gold, in a row at y = 15.
dots() {
  echo $(( ($(count_colour "$1" "$2" 15 60 10 255,204,48) + 9) / 18 ))
}
WHITE_BOARD=10
RED_BOARD=200

# Takes a screenshot NAME every half second until the board at x = $3 shows at least
# $4 lit dots; fails after $2 seconds.
wait_for_dots() {
  local name=$1 seconds=$2 board=$3 n=$4 start=$SECONDS
  while [ $((SECONDS - start)) -lt "$seconds" ]; do
    screenshot "$name"
    [ "$(dots "$name" "$board")" -ge "$n" ] && return 0
    sleep 0.5
  done
  fail "$name: the board at x = $board did not reach $n dots within ${seconds}s"
}

# The bounding box "W H X Y" of the pixels of R,G,B (a fighter's gi) on the floor band
# y = 250 .. 399 of a screenshot; empty when there are none.
fighter_box() {
  local box
  box=$(convert "$OUT_DIR/$1.png" -crop 640x150+0+250 +repage -fill "rgb(1,2,3)" -opaque "rgb($2)" \
    -fill black +opaque "rgb(1,2,3)" -fill white -opaque "rgb(1,2,3)" -trim -format "%w %h %X %Y" info: 2>/dev/null)
  # A picture without any such pixel trims down to a single pixel.
  set -- $box
  [ "$1" -gt 1 ] && echo "$1 $2 $(($3)) $(($4 + 250))"
  return 0
}

# Pixels of R,G,B ($3) within the box of the fighter in gi colour $2, widened by 10.
colour_on_fighter() {
  local box w h x y
  box=$(fighter_box "$1" "$2")
  [ -n "$box" ] || { echo 0; return 0; }
  read -r w h x y <<<"$box"
  x=$((x < 10 ? 0 : x - 10))
  y=$((y < 10 ? 0 : y - 10))
  count_colour "$1" "$x" "$y" $((w + 20)) $((h + 20)) "$3"
}

# The gi colours of the fighters.
WHITE_GI=205,205,205
RED_GI=207,3,7

# Steering WHITE to a RED held still by "CPU KomaMode", from the gi boxes of screenshots.
# still_red_measure SHOT, early in a bout with RED held still: waits until both fighters
# stand at their bout-start places (302 px apart as drawing positions) with the salutes
# over, their boxes unchanged for 1.5 s, which is longer than any pose of the salute
# lasts; then sets what turns the gap of the boxes' left edges into the gap of the
# drawing positions, and the height of RED standing.  The last shot stays as SHOT.
still_red_measure() {
  local shot=$1 wbox rbox last="" since start=$SECONDS wl h rl
  while :; do
    screenshot "$shot"
    wbox=$(fighter_box "$shot" "$WHITE_GI")
    rbox=$(fighter_box "$shot" "$RED_GI")
    if [ "$wbox / $rbox" != "$last" ]; then
      last="$wbox / $rbox"
      since=$(date +%s%N)
    elif [ $(($(date +%s%N) - since)) -ge 1500000000 ]; then
      break
    fi
    [ $((SECONDS - start)) -lt 30 ] || fail "the fighters did not stand still within 30s: $last"
    sleep 0.2
  done
  [ -n "$wbox" ] && [ -n "$rbox" ] || fail "no fighters in $shot"
  read -r _ _ wl _ <<<"$wbox"
  read -r _ h rl _ <<<"$rbox"
  STILL_RED_OFFSET=$((302 - (rl - wl)))
  STILL_RED_HEIGHT=$h
}

# The first of the ATTACKs (LO:HI:KEYS) whose range holds GAP ($1); nothing when none does.
attack_at() {
  local gap=$1 attack lo hi
  shift
  for attack in "$@"; do
    IFS=: read -r lo hi _ <<<"$attack"
    if [ "$gap" -ge "$lo" ] && [ "$gap" -le "$hi" ]; then echo "$attack"; return 0; fi
  done
}

# still_red_attack SHOT ATTACK...: one step of WHITE's towards one of the ATTACKs, each
# LO:HI:KEYS, landed from LO to HI px by its KEYS pressed together (joined by +): for
# example 28:40:q for the high punch, 40:55:x for the front kick, 60:66:z for the foot
# sweep, 78:90:Up+w for the flying kick.  From within a range, throws its attack and
# returns 0; otherwise walks (40 px a walk) or hops (32 px) so that the last ends within
# one, back-leaps (160 px) when none would, and returns 1.  It waits while RED is down,
# and back-leaps when RED stays in another pose for 3 s (as when WHITE landed too close)
# or when the last throw, from the same places, missed.  With WHITE at the stage's left
# end, where a back leap cannot take it, it walks on instead.
STILL_RED_THROWN=""
STILL_RED_WAITS=0
still_red_attack() {
  local shot=$1 wbox rbox wl rl h gap key="" walks hops attack keys k
  shift
  wbox=$(fighter_box "$shot" "$WHITE_GI")
  rbox=$(fighter_box "$shot" "$RED_GI")
  [ -n "$wbox" ] && [ -n "$rbox" ] || { sleep 0.3; return 1; }
  read -r _ _ wl _ <<<"$wbox"
  read -r _ h rl _ <<<"$rbox"
  gap=$((rl - wl + STILL_RED_OFFSET))
  if [ "$h" -lt $((STILL_RED_HEIGHT - 4)) ]; then
    STILL_RED_WAITS=$((STILL_RED_WAITS + 1))
    if [ "$STILL_RED_WAITS" -lt 10 ]; then sleep 0.3; return 1; fi
    key=d
  elif [ "$STILL_RED_THROWN" != "$wl $rl" ] && attack=$(attack_at "$gap" "$@") && [ -n "$attack" ]; then
    keys=${attack##*:}
    focus_game
    for k in ${keys//+/ }; do xdotool keydown "$k"; done
    sleep 0.12
    for k in ${keys//+/ }; do xdotool keyup "$k"; done
    STILL_RED_THROWN="$wl $rl"
    STILL_RED_WAITS=0
    return 0
  else
    for walks in 0 1 2 3 4 5 6 7; do
      for hops in 0 1 2 3 4; do
        [ $((walks + hops)) -gt 0 ] || continue
        [ -n "$(attack_at $((gap - walks * 40 - hops * 32)) "$@")" ] || continue
        if [ "$walks" -gt 0 ]; then key=Right; else key=Up; fi
        break 2
      done
    done
  fi
  # The stage's left end is about 40 px in from the window's: no room to leap back.
  [ -n "$key" ] || { [ "$wl" -gt 60 ] && key=d; } || key=Right
  STILL_RED_WAITS=0
  STILL_RED_THROWN=""
  press "$key" 0.12
  sleep 0.6
  return 1
}

# Whether a screenshot shows the high-score scroll over the stage: the name entry and
# the ranked table.
scroll_shown() { [ "$(count_colour "$1" 150 30 340 300 238,222,182)" -gt 30000 ]; }

# Where the game window's inside lies on the screen, as "X Y W H".
window_geometry() {
  xwininfo -id "$WINDOW_ID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /^  Width/ {w=$NF} /^  Height/ {h=$NF} END {print x, y, w, h}'
}

# Whether the window manager holds the game window in its full screen.
is_full_screen() { xprop -id "$WINDOW_ID" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN; }

# Waits up to 3 s until the manager's full screen is $1 (on or off); false if not.
full_screen_turns() {
  for _ in $(seq 30); do
    if [ "$1" = on ] && is_full_screen; then sleep 0.5; return 0; fi
    if [ "$1" = off ] && ! is_full_screen; then sleep 0.5; return 0; fi
    sleep 0.1
  done
  return 1
}

# Whether a window of instance name $1 is mapped on the screen (under a manager: the
# manager has framed it).
window_shown() {
  local id info
  id=$(xdotool search --classname "$1" 2>/dev/null | head -n1 || true)
  [ -n "$id" ] || return 1
  info=$(xwininfo -id "$id" 2>/dev/null || true)
  [[ $info == *IsViewable* ]]
}

# openbox on the current display, until the script ends (WM_PID is for its trap);
# waits until it manages new windows.  A window mapped while openbox starts up can
# stay unmapped for good (openbox loses its map request), and openbox names its
# check window before that time is over: so a window of the script's own (an
# xmessage) is mapped until openbox shows one, a lost one replaced by the next.
start_openbox() {
  local probe shown=""
  openbox --sm-disable >/dev/null 2>&1 &
  WM_PID=$!
  for _ in $(seq 30); do
    xmessage -name kazeru-wm-probe -timeout 10 probe >/dev/null 2>&1 &
    probe=$!
    for _ in $(seq 20); do
      if window_shown kazeru-wm-probe; then shown=1; break; fi
      sleep 0.1
    done
    kill "$probe" 2>/dev/null || true
    wait "$probe" 2>/dev/null || true
    # The probe gone, the next search must not find it.
    for _ in $(seq 20); do
      [ -z "$(xdotool search --classname kazeru-wm-probe 2>/dev/null || true)" ] && break
      sleep 0.1
    done
    [ -n "$shown" ] && return 0
  done
  fail "openbox does not show new windows"
}

# ALT+ENTER to the game window, activated through the manager; fails unless full
# screen then turns $1.
alt_enter() {
  xdotool windowactivate --sync "$WINDOW_ID" >/dev/null 2>&1 || true
  xdotool mousemove --window "$WINDOW_ID" 100 50
  xdotool keydown alt keydown Return; sleep 0.2; xdotool keyup Return keyup alt
  full_screen_turns "$1" || fail "ALT+ENTER: full screen did not turn $1"
}
