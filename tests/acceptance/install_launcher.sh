#!/usr/bin/env bash
# `cmake --install` puts the game, its data, the launcher, the desktop entry and the
# icon in place; the launcher runs the game in the player's own folder, which gets
# the options while the installed files stay as they were.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
build_dir=$(dirname "$RUN_DIR")
prefix=$(mktemp -d /tmp/kazeru-prefix-XXXXXX)
player=$(mktemp -d /tmp/kazeru-player-XXXXXX)
cleanup() { cleanup_game; rm -rf "$prefix" "$player"; }
trap cleanup EXIT

cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for f in bin/kazeru libexec/kazeru/kazeru share/kazeru/data/gfx.bin share/kazeru/data/fonts.bin \
         share/kazeru/data/sfx.bin share/kazeru/data/precomp.bin share/kazeru/data/music.sid share/kazeru/data/music.pcm share/applications/kazeru.desktop \
         share/icons/hicolor/64x64/apps/kazeru.png; do
  [ -e "$prefix/$f" ] || fail "not installed: $f"
done
grep -q "^Exec=kazeru$" "$prefix/share/applications/kazeru.desktop" || fail "desktop entry does not start the launcher"
chmod -R a-w "$prefix/share/kazeru"
before=$(cd "$prefix" && find . -type f -exec md5sum {} + | sort)

mkdir -p "$player/no-programs"
( cd / && exec env PATH="$player/no-programs:/usr/bin:/bin" XDG_DATA_HOME="$player" "$prefix/bin/kazeru" \
    >"$player/stdout.txt" 2>"$player/stderr.txt" ) &
GAME_PID=$!
wait_for_window 60
sleep 1
"$KAZERU_TEST_TOOLS/wm_close" "$WINDOW_ID"
wait_for_exit 30
[ "$GAME_EXIT" -eq 0 ] || fail "exit code $GAME_EXIT"

[ -f "$player/kazeru/settings.dat" ] || fail "settings.dat not in the player's folder"
[ -L "$player/kazeru/data/gfx.bin" ] || fail "the player's data/ does not reach the installed archives"
after=$(cd "$prefix" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "the installed files changed"
chmod -R u+w "$prefix/share/kazeru"
echo "install_launcher: 1 passed, 0 failed"
