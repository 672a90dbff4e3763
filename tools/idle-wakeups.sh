#!/usr/bin/env bash
# Counts how often the program wakes, and how much of a core it uses, while a scene waits and no
# sound plays: the demo's configuration with a scene that only waits, run under Xvfb with SDL's
# dummy sound driver (a device that exists everywhere and, like a real one, has a thread of its
# own). Wake-ups are the context switches of all the program's threads over the measured
# seconds, after the first seconds in which the device is still kept for a sound to come.
# Usage: idle-wakeups.sh [build folder (default build/release)] [seconds measured (default 10)]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
seconds="${2:-10}"
settle=3
source "$root/tools/measure-lib.sh"
need_built "$build" sunfable scene_pack demo/Gameexe.ini
begin_measuring

# The demo's configuration and pictures with a start scene that waits longer than the run.
cp -r "$build/demo" "$work/game"
wait_ms=$(((settle + seconds + 5) * 1000))
printf 'scene 1\nentry 0\n  wait %d\n' "$wait_ms" >"$work/wait.scene"
"$build/scene_pack" "$work/wait.scene" "$work/game/Seen.txt" >/dev/null

DISPLAY="$display" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" \
  XDG_RUNTIME_DIR="$work" "$build/sunfable" "$work/game" >"$work/run.log" 2>&1 &
program=$!
sleep "$settle"
[ -d "/proc/$program" ] || { echo "idle-wakeups: the program ended early:"; cat "$work/run.log"; exit 1; }

s0=$(switches "$program")
t0=$(ticks "$program")
sleep "$seconds"
s1=$(switches "$program")
t1=$(ticks "$program")
hz=$(getconf CLK_TCK)
threads=$(ls /proc/"$program"/task | wc -l)
awk -v s=$((s1 - s0)) -v t=$((t1 - t0)) -v n="$seconds" -v hz="$hz" -v threads="$threads" \
  'BEGIN {printf "idle scene wait under Xvfb with an idle sound device: %.1f wake-ups/s, %.2f %% of a core (%d threads, %d s)\n", s / n, 100 * t / hz / n, threads, n}'
