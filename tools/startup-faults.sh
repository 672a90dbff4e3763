#!/usr/bin/env bash
# Counts the page faults from start to first present: the engine on a game folder (the demo by
# default) beside the bare SDL program clearing its window and showing a picture of the same
# size, each ended at its first present by the preloaded exit_on_present library, as
# tools/first-present.sh runs them. Prints the median of each and the engine's figure over each
# bare one (below 2 meets the start-up target). Runs alternate.
# With --headless all run without a display on SDL's dummy video driver, the engine held to its
# SDL back end; under Xvfb the bare program's faults are mostly the software OpenGL driver's.
# Usage: startup-faults.sh [--headless] [build folder (default build/release)] [runs (default 10)]
# [game folder (default the build's copy of the demo)]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
headless=0
if [ "${1:-}" = "--headless" ]; then
  headless=1
  shift
fi
build="${1:-$root/build/release}"
runs="${2:-10}"
game="${3:-$build/demo}"
source "$root/tools/measure-lib.sh"
need_built "$build" sunfable bare_sdl_present libexit_on_present.so
command -v /usr/bin/time >/dev/null || { echo "startup-faults: /usr/bin/time is not installed"; exit 1; }
if ((headless)); then
  work="$(mktemp -d)"
  trap 'rm -rf "$work"' EXIT
  display_env=(-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=dummy SUNFABLE_BACKEND=sdl)
  where="headless (SDL dummy video)"
else
  begin_measuring
  display_env=(DISPLAY="$display")
  where="Xvfb"
fi

# The minor and major page faults of one run. /usr/bin/time is started with the preload and the
# display settings so that its child, the program, is counted from its own start.
faults() {
  env "${display_env[@]}" LD_PRELOAD="$build/libexit_on_present.so" \
    XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" \
    /usr/bin/time -o "$work/time" -f "%R %F" "$@" >/dev/null 2>&1 || true
  awk 'END {print $1 + $2}' "$work/time"
}

engine=()
clear=()
picture=()
for ((i = 0; i < runs; ++i)); do
  engine+=("$(faults "$build/sunfable" "$game")")
  clear+=("$(faults "$build/bare_sdl_present")")
  picture+=("$(faults "$build/bare_sdl_present" picture)")
done

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
e=$(median "${engine[@]}")
c=$(median "${clear[@]}")
p=$(median "${picture[@]}")
awk -v e="$e" -v c="$c" -v p="$p" -v n="$runs" -v where="$where" 'BEGIN {
  printf "page faults to the first present, %s, median of %d runs:\n", where, n
  printf "  engine %d, bare SDL clearing %d (ratio %.2f), bare SDL showing a picture %d (ratio %.2f)\n",
         e, c, e / c, p, e / p }'
