#!/usr/bin/env bash
# Counts how often the program wakes, and how much of a core it uses, while the demo waits for a
# key at its first page (the text printed, nothing moving but the key-wait cursor and the music
# playing), beside a bare SDL program presenting a picture at 60 Hz, both under Xvfb with SDL's
# dummy sound driver. Wake-ups are the context switches of all of a program's threads over the
# measured seconds; the main thread's and the sound device thread's alone are given too, as the
# device's thread wakes for the music whatever the picture does (once for each buffer it plays),
# and so does the engine's sound thread (the rest of the wake-ups). Runs alternate; the medians
# are printed with the ratios (the engine's figure over the bare loop's, below 1 is less). The
# targets: at most 90 wake-ups a second and 2 % of a core. With KEYWAIT_DEBUG=1 the demo is
# measured in debug mode too, with no debug window open and with the debug message window open
# (F8, pressed through xdotool once the page is up), each beside debug mode off.
# Usage: [KEYWAIT_DEBUG=1] keywait-wakeups.sh [build folder (default build/release)]
# [seconds measured (default 10)] [runs (default 3)]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build/release}"
seconds="${2:-10}"
runs="${3:-3}"
settle=4  # the fade-in and the first page's text are over by then
source "$root/tools/measure-lib.sh"
need_built "$build" sunfable bare_sdl_present demo/Seen.txt
begin_measuring

debug="${KEYWAIT_DEBUG:-0}"
[ "$debug" = 0 ] || command -v xdotool >/dev/null ||
  { echo "keywait-wakeups: KEYWAIT_DEBUG needs xdotool"; exit 1; }

# Runs a program, lets it settle (pressing the key open_key names in its window, when set) and
# prints "wake-ups/s main-thread-wake-ups/s %core device-thread-wake-ups/s".
open_key=""
measure() {
  local log="$work/run.log"
  DISPLAY="$display" SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work" \
    "$@" >"$log" 2>&1 &
  program=$!
  sleep "$settle"
  [ -d "/proc/$program" ] || { echo "keywait-wakeups: $1 ended early:" >&2; cat "$log" >&2; exit 1; }
  if [ -n "$open_key" ]; then
    local window
    window=$(DISPLAY="$display" xdotool search --name "Sunfable demo" | head -n1)
    DISPLAY="$display" xdotool windowfocus "$window" key "$open_key"
    sleep 2
  fi
  local s0 m0 t0 d0 s1 m1 t1 d1
  s0=$(switches "$program") m0=$(main_switches "$program") d0=$(device_switches "$program")
  t0=$(ticks "$program")
  sleep "$seconds"
  s1=$(switches "$program") m1=$(main_switches "$program") d1=$(device_switches "$program")
  t1=$(ticks "$program")
  kill "$program" 2>/dev/null
  wait "$program" 2>/dev/null || true
  program=""
  awk -v s=$((s1 - s0)) -v m=$((m1 - m0)) -v t=$((t1 - t0)) -v d=$((d1 - d0)) -v n="$seconds" \
    -v hz="$(getconf CLK_TCK)" \
    'BEGIN {printf "%.1f %.1f %.2f %.1f\n", s / n, m / n, 100 * t / hz / n, d / n}'
}

# The engine on a fresh copy of the demo (no save or settings of an earlier run).
measure_demo() {
  rm -rf "$work/game" "$work/config"
  cp -r "$build/demo" "$work/game"
  measure "$build/sunfable" "$@" "$work/game"
}

engine=()
bare=()
quiet=()
watching=()
for ((i = 0; i < runs; ++i)); do
  engine+=("$(measure_demo)")
  bare+=("$(measure "$build/bare_sdl_present" loop)")
  if [ "$debug" != 0 ]; then
    quiet+=("$(measure_demo /DEBUGON)")
    open_key=F8
    watching+=("$(measure_demo /DEBUGON)")
    open_key=""
  fi
done

# The median of column $1 of the given rows.
median() {
  local column=$1
  shift
  printf '%s\n' "$@" | awk -v c="$column" '{print $c}' | sort -g |
    awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'
}
ew=$(median 1 "${engine[@]}") em=$(median 2 "${engine[@]}") ec=$(median 3 "${engine[@]}")
ed=$(median 4 "${engine[@]}")
bw=$(median 1 "${bare[@]}") bm=$(median 2 "${bare[@]}") bc=$(median 3 "${bare[@]}")
awk -v ew="$ew" -v em="$em" -v ec="$ec" -v ed="$ed" -v bw="$bw" -v bm="$bm" -v bc="$bc" \
  -v n="$runs" -v s="$seconds" 'function ratio(a, b) { return b > 0 ? sprintf("%.3f", a / b) : "-" }
  BEGIN {
    printf "the demo at its first key wait under Xvfb, median of %d runs of %d s:\n", n, s
    printf "  engine:    %7.1f wake-ups/s (main thread %6.1f), %6.2f %% of a core\n", ew, em, ec
    printf "             of which the sound device thread %6.1f, the others %6.1f\n", ed, ew - em - ed
    printf "  bare loop: %7.1f wake-ups/s (main thread %6.1f), %6.2f %% of a core\n", bw, bm, bc
    printf "  ratio:     %7s wake-ups (main thread %6s), %6s core\n", ratio(ew, bw), ratio(em, bm), ratio(ec, bc)
  }'
[ "$debug" != 0 ] || exit 0
qw=$(median 1 "${quiet[@]}") qm=$(median 2 "${quiet[@]}") qc=$(median 3 "${quiet[@]}")
ww=$(median 1 "${watching[@]}") wm=$(median 2 "${watching[@]}") wc=$(median 3 "${watching[@]}")
awk -v ew="$ew" -v em="$em" -v ec="$ec" -v qw="$qw" -v qm="$qm" -v qc="$qc" -v ww="$ww" \
  -v wm="$wm" -v wc="$wc" 'function ratio(a, b) { return b > 0 ? sprintf("%.3f", a / b) : "-" }
  BEGIN {
    printf "  debug mode, no window:  %7.1f wake-ups/s (main thread %6.1f), %6.2f %% of a core\n", qw, qm, qc
    printf "    beside debug mode off: %+.2f %% of a core, %6s wake-ups\n", qc - ec, ratio(qw, ew)
    printf "  debug mode, F8 window:  %7.1f wake-ups/s (main thread %6.1f), %6.2f %% of a core\n", ww, wm, wc
    printf "    beside debug mode off: %6s core, %6s wake-ups\n", ratio(wc, ec), ratio(ww, ew)
  }'
