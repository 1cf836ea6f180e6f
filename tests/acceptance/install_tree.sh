#!/usr/bin/env bash
# What `cmake --install` puts in place is what a distribution ships: the desktop
# entry and the AppStream metainfo pass their validators, the icons are there at
# every size they claim, the manual page renders without a warning, the licence and
# the copyright file sit in the documentation folder; and the uninstall target takes
# it all away again, with the folders the install made, but not a folder that was
# there before, holding another program's file or nothing.  No display is needed.
KAZERU_BIN=$1 RUN_DIR=$2 OUT_DIR=$3
source "$(dirname "$0")/lib/common.bash"
build_dir=$(dirname "$RUN_DIR")
stage=$(mktemp -d /tmp/kazeru-stage-XXXXXX)
trap 'rm -rf "$stage"' EXIT
prefix=/usr/local

root="$stage$prefix"
# Folders that were there before: one shared with another program, and one empty.
mkdir -p "$root/share/icons/hicolor/48x48/apps" "$root/share/applications"
touch "$root/share/icons/hicolor/48x48/apps/other.png"
before=$(cd "$stage" && find . -mindepth 1 | sort)
DESTDIR="$stage" cmake --install "$build_dir" --prefix "$prefix" >/dev/null
# A second install finds every folder there, and must not forget who made them.
DESTDIR="$stage" cmake --install "$build_dir" --prefix "$prefix" >/dev/null
passed=0

for f in share/applications/kazeru.desktop share/metainfo/org.kazeru.Kazeru.metainfo.xml share/man/man6/kazeru.6 \
         share/doc/kazeru/copyright share/doc/kazeru/COPYING share/icons/hicolor/scalable/apps/kazeru.svg; do
  [ -s "$root/$f" ] || fail "not installed: $f"
done
passed=$((passed + 1))

out=$(desktop-file-validate "$root/share/applications/kazeru.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate says: $out"
grep -qx "StartupWMClass=Kazeru" "$root/share/applications/kazeru.desktop" || fail "no StartupWMClass=Kazeru"
passed=$((passed + 1))

out=$(appstreamcli validate --strict --no-net "$root/share/metainfo/org.kazeru.Kazeru.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
out=$(appstreamcli validate-tree --strict --no-net "$root" 2>&1) || fail "appstreamcli validate-tree: $out"
grep -q '<content_attribute id="violence-bloodshed">' "$root/share/metainfo/org.kazeru.Kazeru.metainfo.xml" ||
  fail "the content rating does not cover the blood"
passed=$((passed + 1))

# Each PNG is a square RGBA picture of the size its folder names.
for size in 16 22 24 32 48 64 128 256; do
  png="$root/share/icons/hicolor/${size}x${size}/apps/kazeru.png"
  [ -s "$png" ] || fail "no ${size} px icon"
  got=$(identify -format "%wx%h %[channels]" "$png")
  [ "${got%% *}" = "${size}x${size}" ] || fail "the ${size} px icon is ${got%% *}"
  case "$got" in *a*) ;; *) fail "the ${size} px icon has no transparency ($got)";; esac
done
python3 -c 'import sys, xml.etree.ElementTree as t; r = t.parse(sys.argv[1]).getroot(); sys.exit(0 if r.tag.endswith("svg") and len(r) > 0 else 1)' \
  "$root/share/icons/hicolor/scalable/apps/kazeru.svg" || fail "the SVG icon is not an SVG picture"
passed=$((passed + 1))

warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l -Tutf8 "$root/share/man/man6/kazeru.6" 2>&1 >/dev/null) ||
  fail "the manual page does not render"
[ -z "$warnings" ] || fail "the manual page: $warnings"
passed=$((passed + 1))

# Debian's machine-readable format: every licence a Files stanza names has its text.
copyright="$root/share/doc/kazeru/copyright"
head -n1 "$copyright" | grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
  fail "the copyright file is not in the machine-readable format"
for name in Terminus DejaVu; do grep -q "$name" "$copyright" || fail "the copyright file does not name $name"; done
for licence in $(sed -n 's/^License: //p' "$copyright" | tr ' ' '\n' | grep -v '^and$' | sort -u); do
  grep -qx "License: $licence" "$copyright" || fail "no text for the licence $licence"
done
grep -q "GNU GENERAL PUBLIC LICENSE" "$root/share/doc/kazeru/COPYING" || fail "COPYING is not the GPL"
passed=$((passed + 1))

# The uninstall target removes every installed file and the folders the install
# made, and leaves the stage as it was before.
DESTDIR="$stage" cmake --build "$build_dir" --target uninstall >/dev/null
after=$(cd "$stage" && find . -mindepth 1 | sort)
[ "$after" = "$before" ] || fail "after uninstall the stage differs from before: $(diff <(echo "$before") <(echo "$after") | grep '^[<>]' | head -n 5)"
passed=$((passed + 1))
echo "install_tree: $passed passed, 0 failed"
