#!/usr/bin/env bash
# Start-up time of Pellidor, from launching the program to its first shown
# main window: the first start in an empty folder (which writes the catalogue
# files beside the program) and later starts in the same folder. Aim: < 300 ms.
#   bench/startup.sh [later-start count]     (BUILD=<dir> picks the build folder)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-5}
build=${BUILD:-build-bench}

if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a "$0" "$@"
fi

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DPELLIDOR_TESTS=OFF >/dev/null
cmake --build "$build" --target pellidor -j "$(nproc)" >/dev/null

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cp "$build/app/pellidor" "$folder/"

# Prints "<ms inside the program> <ms of the whole launch>".
measure() {
  local start end inside
  start=$(date +%s%N)
  inside=$("$folder/pellidor" --measure-startup 2>/dev/null | awk '/^startup_ms/ {print $2}')
  end=$(date +%s%N)
  echo "${inside:-?} $(((end - start) / 1000000))"
}

median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

read -r first_inside first_launch < <(measure)
printf 'first start  (writes the catalogue): %5s ms in main, %5s ms launch to exit\n' \
  "$first_inside" "$first_launch"
ls "$folder" | grep -v '^pellidor$' | sed 's/^/  written: /' || true

later=()
for ((i = 0; i < runs; i++)); do later+=("$(measure)"); done
inside=$(printf '%s\n' "${later[@]}" | awk '{print $1}' | median)
launch=$(printf '%s\n' "${later[@]}" | awk '{print $2}' | median)
printf 'later start  (median of %d):          %5s ms in main, %5s ms launch to exit\n' \
  "$runs" "$inside" "$launch"
