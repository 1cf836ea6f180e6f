# Shared by the tests of how a run ends (signals, the X server's end, a stalled sound
# device, a fatal error): a bout reached quickly, a point that RED learns from, and the
# files the game must have left.  Source after lib/common.bash and lib/sound.bash.

# The game in WORK_DIR (made when not set) at the 10 ms stage step with both sounds
# muted, up to its title; its settings.dat goes once the game has read it, so that one
# after the run is the run's own.  $1 names the case's screenshots.
start_quick_game() {
  [ -n "${WORK_DIR:-}" ] || make_workdir
  write_settings 1 1 0 10
  start_game
  wait_for_window 60
  focus_game
  wait_for_colour 30 "${1}_title" 100 105 440 30 255,255,255 20
  rm -f "$WORK_DIR/settings.dat"
}

# From the title through the demo into a bout (F1).
enter_bout() {
  local name=$1
  press space
  wait_for_colour 30 "${name}_demo" 3 0 400 16 255,255,0 50
  press F1
  wait_for_colour 20 "${name}_bout" 570 0 70 16 189,0,189 10
}

# WHITE punches high until it has a point on its board: RED has learned the attack.
score_a_point() {
  hold q
  wait_for_dots "${1}_point" 60 "$WHITE_BOARD" 1
  release q
}

# WHITE stands until RED has won the bout; the name entry opens.  Every 8 s WHITE
# presses RIGHT (a step out of the left corner, or a turn), so that a RED caught
# behind it in the corner gets room to attack again.
wait_for_name_entry() {
  local name=$1 start=$SECONDS moved=$SECONDS
  while screenshot "${name}_entry" && ! scroll_shown "${name}_entry"; do
    [ $((SECONDS - start)) -lt 150 ] || fail "$name: RED did not win the bout within 150s"
    if [ $((SECONDS - moved)) -ge 8 ]; then
      press Right
      moved=$SECONDS
    fi
    sleep 0.5
  done
}

# settings.dat written by the run: twelve bytes, the 10 ms period last.
check_settings_written() {
  [ -f "$WORK_DIR/settings.dat" ] || fail "$1: no settings.dat"
  [ "$(settings_bytes)" = "0 1 1 0 0 0 0 0 10 0 0 0" ] || fail "$1: settings.dat is $(settings_bytes)"
}

# RED's knowledge saved: the built-in records first, then the high punch (move 6) learned.
check_learned_written() {
  local learned="$WORK_DIR/data/learned_attackinfo.txt" built_in n new
  [ -f "$learned" ] || fail "$1: no learned_attackinfo.txt"
  built_in=$(unzip -p "$RUN_DIR/data/precomp.bin" attackinfo.txt | tr -d '\r' | sed '/^$/d')
  n=$(printf '%s\n' "$built_in" | grep -c .)
  [ "$(head -n "$n" "$learned")" = "$built_in" ] || fail "$1: the built-in records are not kept first"
  new=$(tail -n +$((n + 1)) "$learned")
  echo "$new" | grep -qE '^[01]:-?[0-9]+:[0-9]+:[0-9]+:6$' || fail "$1: no high punch learned: '$new'"
}

# The first record of highscore.dat: "NAME SCORE".
first_high_score() {
  [ -f "$WORK_DIR/highscore.dat" ] || { echo "none"; return 0; }
  echo "$(od -An -c -N3 "$WORK_DIR/highscore.dat" | tr -d ' \n' | sed 's/\\0//g') $(od -An -td4 -j8 -N4 "$WORK_DIR/highscore.dat" | tr -d ' \n')"
}

# The processes still working in WORK_DIR (the game or a helper it forked), one id a
# line.
processes_left() {
  local p
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/cwd" 2>/dev/null)" = "$WORK_DIR" ] && echo "${p#/proc/}"
  done
  return 0
}

# Ends the current case: its folder goes.
end_case() {
  rm -rf "$WORK_DIR"
  WORK_DIR=""
}
