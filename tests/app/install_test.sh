#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program
# as a system package would hold it: its folder read-only, the catalogue in
# the user's data folder, no message on the way (a message box would wait
# for an answer and the start would time out).
#   install_test.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
prefix=$work/prefix

fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/pellidor share/applications/pellidor.desktop \
            share/icons/hicolor/scalable/apps/pellidor.svg; do
  [ -f "$prefix/$file" ] || fail "not installed: $file"
done
grep -qx 'Exec=pellidor' "$prefix/share/applications/pellidor.desktop" || fail "desktop entry: Exec"
grep -qx 'Icon=pellidor' "$prefix/share/applications/pellidor.desktop" || fail "desktop entry: Icon"

chmod a-w "$prefix/bin"
out=$(HOME=$work/home XDG_DATA_HOME=$work/data timeout 60 "$prefix/bin/pellidor" --measure-startup) ||
  fail "the installed program did not start and end (exit $?)"
grep -q '^startup_ms [0-9]' <<<"$out" || fail "no start-up time in: $out"
[ "$(ls -A "$prefix/bin")" = pellidor ] || fail "files written beside the program: $(ls -A "$prefix/bin")"
for file in "GOST profile.dat" Index.ind; do
  [ -s "$work/data/Pellidor/$file" ] || fail "catalogue file not in the user's data folder: $file"
done
echo "installed and started: $out"
