#!/usr/bin/env bash
# Times start to first present under Xvfb: the engine on a game folder (the demo by default) and
# a bare SDL program that opens a window and presents once, in alternating runs. Both run with
# the preloaded exit_on_present library, which ends each at its first present. Prints the median
# of each and their ratio.
# Usage: first-present.sh [build folder (default build/release)] [runs (default 20)] [game folder
# (default the build's copy of the demo)]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
runs="${2:-20}"
game="${3:-$build/demo}"  # the build's copy, with its scene pack
for f in sunfable bare_sdl_present libexit_on_present.so; do
  [ -e "$build/$f" ] || { echo "first-present: $build/$f is missing (build the release preset)"; exit 1; }
done
command -v Xvfb >/dev/null || { echo "first-present: Xvfb is not installed"; exit 1; }

work="$(mktemp -d)"
exec 3<>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
display=":$(head -n1 "$work/display")"

# Milliseconds from the start of a command to its end, which the preloaded library puts at the
# first present.
run_ms() {
  local start end
  start=$(date +%s%N)
  env DISPLAY="$display" LD_PRELOAD="$build/libexit_on_present.so" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work" "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

engine=()
bare=()
for ((i = 0; i < runs; ++i)); do
  engine+=("$(run_ms "$build/sunfable" "$game")")
  bare+=("$(run_ms "$build/bare_sdl_present")")
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
e=$(median "${engine[@]}")
b=$(median "${bare[@]}")
awk -v e="$e" -v b="$b" -v n="$runs" 'BEGIN {
  printf "first present, median of %d runs: engine %.1f ms, bare SDL %.1f ms, ratio %.2f\n",
         n, e / 1000, b / 1000, e / b }'
