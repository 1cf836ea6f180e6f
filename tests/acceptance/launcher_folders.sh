#!/usr/bin/env bash
# The launcher's choice of the player's folder and what it says when that folder
# cannot be made: the configured launcher in a scratch prefix, with a stand-in game
# that tells the folder it was started in.  No window is needed.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
build_dir=$(dirname "$RUN_DIR")
tmp=$(mktemp -d /tmp/kazeru-launcher-XXXXXX)
trap 'chmod -R u+w "$tmp"; rm -rf "$tmp"' EXIT

prefix="$tmp/prefix"
mkdir -p "$prefix/bin" "$prefix/libexec/kazeru" "$prefix/share/kazeru/data"
cp "$build_dir/packaging/kazeru" "$prefix/bin/kazeru"
printf '#!/bin/sh\npwd\n' > "$prefix/libexec/kazeru/kazeru"
chmod 755 "$prefix/bin/kazeru" "$prefix/libexec/kazeru/kazeru"
echo archive > "$prefix/share/kazeru/data/gfx.bin"
mkdir -p "$tmp/home" "$tmp/cwd" "$tmp/open"
chmod -R a+rX "$tmp"
chmod 777 "$tmp/home" "$tmp/cwd" "$tmp/open"

# Folders that no ordinary user may write to (root would write in them all the same).
: > "$tmp/afile"
mkdir -p "$tmp/ro" "$tmp/rodata/kazeru/data" "$tmp/linked/kazeru/data"
ln -s "$prefix/share/kazeru/data/gfx.bin" "$tmp/linked/kazeru/data/gfx.bin"
chmod 555 "$tmp/ro" "$tmp/rodata/kazeru/data" "$tmp/linked/kazeru/data"

# Every case runs as an ordinary user.
as_user() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; else "$@"; fi
}

passed=0
# check <case> <XDG_DATA_HOME, or "unset"> <the folder the game starts in, or ""> <what is said, or "">
check() {
  local name=$1 xdg=$2 folder=$3 said=$4 out err code=0
  local env_args=(env -u XDG_DATA_HOME HOME="$tmp/home")
  [ "$xdg" = unset ] || env_args+=(XDG_DATA_HOME="$xdg")
  out=$(cd "$tmp/cwd" && as_user "${env_args[@]}" "$prefix/bin/kazeru" 2>"$tmp/err") || code=$?
  err=$(cat "$tmp/err")
  if [ -n "$folder" ]; then
    [ "$code" -eq 0 ] || fail "$name: exit code $code ($err)"
    [ "$out" = "$folder" ] || fail "$name: the game started in '$out', not in '$folder'"
    [ -L "$folder/data/gfx.bin" ] || fail "$name: $folder/data does not reach the installed data"
    [ -z "$err" ] || fail "$name: said '$err'"
  else
    [ "$code" -eq 1 ] || fail "$name: exit code $code, not 1"
    [ -z "$out" ] || fail "$name: the game started in '$out'"
    [ "$err" = "$said" ] || fail "$name: said '$err', not '$said'"
  fi
  passed=$((passed + 1))
}

default="$tmp/home/.local/share/kazeru"
check "no XDG_DATA_HOME" unset "$default" ""
check "an empty XDG_DATA_HOME" "" "$default" ""
check "an absolute XDG_DATA_HOME" "$tmp/open/xdg" "$tmp/open/xdg/kazeru" ""
check "a relative XDG_DATA_HOME" "rel/share" "$default" ""
check "a relative XDG_DATA_HOME with a dot" "./rel" "$default" ""
[ ! -e "$tmp/cwd/rel" ] || fail "a relative XDG_DATA_HOME made a folder in the working folder"
check "a file where a folder should be" "$tmp/afile" "" \
  "kazeru: the folder $tmp/afile could not be made (Not a directory)."
check "a read-only data home" "$tmp/ro" "" \
  "kazeru: the folder $tmp/ro/kazeru could not be made (Permission denied)."
check "a read-only data folder" "$tmp/rodata" "" \
  "kazeru: the game's data could not be linked into the folder $tmp/rodata/kazeru/data (Permission denied)."
check "a read-only data folder already linked" "$tmp/linked" "$tmp/linked/kazeru" ""

# What the game answers by itself goes to it before any folder is made; a plain
# start with a scale makes the folder.
for args in "--help" "--version" "--bogus" "--scale 9" "--scale" "--scale=0" "--scale 2 --help"; do
  rm -rf "$tmp/home/.local"
  # shellcheck disable=SC2086
  out=$(cd "$tmp/cwd" && as_user env -u XDG_DATA_HOME HOME="$tmp/home" "$prefix/bin/kazeru" $args) ||
    fail "$args: exit code $?"
  [ "$out" = "$tmp/cwd" ] || fail "$args: the game started in '$out', not where it was called"
  [ ! -e "$tmp/home/.local" ] || fail "$args: a folder was made"
  passed=$((passed + 1))
done
for args in "--scale 2" "--scale=8"; do
  rm -rf "$tmp/home/.local"
  # shellcheck disable=SC2086
  out=$(cd "$tmp/cwd" && as_user env -u XDG_DATA_HOME HOME="$tmp/home" "$prefix/bin/kazeru" $args)
  [ "$out" = "$default" ] || fail "$args: the game started in '$out', not in '$default'"
  passed=$((passed + 1))
done
echo "launcher_folders: $passed passed, 0 failed"
