#!/usr/bin/env bash
# Times start to first present under Xvfb: the engine on a game folder (the demo by default) and
# a bare SDL program that opens a window and presents once, in alternating runs. Both run with
# the preloaded exit_on_present library, which ends each at its first present. Prints the median
# of each and their ratio.
# With --headless both run without a display on SDL's dummy video driver instead, the engine held
# to its SDL back end (its own headless back end presents nothing through SDL).
# With --picture the bare program shows a 640 x 480 picture instead of a clear (a texture filled,
# uploaded and drawn), the least a program that shows an image does.
# Usage: first-present.sh [--headless] [--picture] [build folder (default build/release)]
# [runs (default 20)] [game folder (default the build's copy of the demo)]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
headless=0
bare_args=()
while [ "${1:-}" = "--headless" ] || [ "${1:-}" = "--picture" ]; do
  if [ "$1" = "--headless" ]; then headless=1; else bare_args=(picture); fi
  shift
done
build="${1:-$root/build/release}"
runs="${2:-20}"
game="${3:-$build/demo}"  # the build's copy, with its scene pack
for f in sunfable bare_sdl_present libexit_on_present.so; do
  [ -e "$build/$f" ] || { echo "first-present: $build/$f is missing (build the release preset)"; exit 1; }
done
work="$(mktemp -d)"
if ((headless)); then
  trap 'rm -rf "$work"' EXIT
  display_env=(-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SUNFABLE_BACKEND=sdl)
  where="headless (SDL dummy video)"
else
  command -v Xvfb >/dev/null || { echo "first-present: Xvfb is not installed"; exit 1; }
  exec 3<>"$work/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  trap 'kill "$xvfb" 2>/dev/null; wait "$xvfb" 2>/dev/null; rm -rf "$work"' EXIT
  for _ in $(seq 50); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  display_env=(DISPLAY=":$(head -n1 "$work/display")")
  where="Xvfb"
fi

# Milliseconds from the start of a command to its end, which the preloaded library puts at the
# first present.
run_ms() {
  local start end
  start=$(date +%s%N)
  env "${display_env[@]}" LD_PRELOAD="$build/libexit_on_present.so" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work" "$@" >/dev/null 2>&1 || true
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

((${#bare_args[@]})) && where="$where, the bare program showing a picture"
engine=()
bare=()
for ((i = 0; i < runs; ++i)); do
  engine+=("$(run_ms "$build/sunfable" "$game")")
  bare+=("$(run_ms "$build/bare_sdl_present" "${bare_args[@]}")")
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
e=$(median "${engine[@]}")
b=$(median "${bare[@]}")
awk -v e="$e" -v b="$b" -v n="$runs" -v where="$where" 'BEGIN {
  printf "first present, %s, median of %d runs: engine %.1f ms, bare SDL %.1f ms, ratio %.2f\n",
         where, n, e / 1000, b / 1000, e / b }'
