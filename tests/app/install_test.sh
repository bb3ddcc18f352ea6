#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program
# twice: with its folder writable, as `--prefix ~/.local` leaves it, and
# read-only, as a system package holds it. Either way the catalogue goes to
# the user's data folder and nothing beside the program, and no message
# comes on the way (a message box would wait for an answer and the start
# would time out).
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

for mode in u+w a-w; do
  chmod "$mode" "$prefix/bin"
  data=$work/data-$mode
  out=$(HOME=$work/home XDG_DATA_HOME=$data timeout 60 "$prefix/bin/pellidor" --measure-startup) ||
    fail "the installed program ($mode) did not start and end (exit $?)"
  grep -q '^startup_ms [0-9]' <<<"$out" || fail "no start-up time in: $out"
  [ "$(ls -A "$prefix/bin")" = pellidor ] || fail "files written beside the program ($mode): $(ls -A "$prefix/bin")"
  for file in "GOST profile.dat" Index.ind; do
    [ -s "$data/Pellidor/$file" ] || fail "catalogue file not in the user's data folder ($mode): $file"
  done
  echo "installed ($mode) and started: $out"
done
