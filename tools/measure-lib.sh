# Shared by the measuring scripts (sourced): an Xvfb display and the wake-up and CPU counters of a
# running program.

# Ends the script unless every file named after the build folder $1 is in it.
need_built() {
  local build="$1" f
  shift
  for f in "$@"; do
    [ -e "$build/$f" ] || { echo "$(basename "$0"): $build/$f is missing (build the release preset)"; exit 1; }
  done
}

# Makes the work folder (work) and the display; at exit the program measured (program), the
# display and the folder go.
begin_measuring() {
  work="$(mktemp -d)"
  program=""
  xvfb=""
  trap '[ -n "$program" ] && kill "$program" 2>/dev/null; [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null; wait 2>/dev/null; rm -rf "$work"' EXIT
  start_xvfb "$work"
}

# Starts Xvfb with its files in the folder $1: sets xvfb (its process) and display (":N") once
# the server has told its number. The caller's exit trap ends it.
start_xvfb() {
  command -v Xvfb >/dev/null || { echo "$(basename "$0"): Xvfb is not installed"; exit 1; }
  exec 3<>"$1/display"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$1/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 50); do
    [ -s "$1/display" ] && break
    sleep 0.1
  done
  display=":$(head -n1 "$1/display")"
}

# Context switches of every thread of process $1, of its main thread alone, and its CPU ticks
# (user + system).
switches() {
  cat /proc/"$1"/task/*/status 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ {sum += $2} END {print sum + 0}'
}
main_switches() {
  awk '/^(non)?voluntary_ctxt_switches/ {sum += $2} END {print sum + 0}' "/proc/$1/status"
}
# Context switches of the threads of process $1 that SDL plays its sound devices in.
device_switches() {
  local task comm devices=()
  for task in /proc/"$1"/task/*; do
    read -r comm <"$task/comm" 2>/dev/null || continue
    [[ "$comm" == SDLAudio* ]] && devices+=("$task/status")
  done
  [ ${#devices[@]} -gt 0 ] || { echo 0; return; }
  cat "${devices[@]}" 2>/dev/null |
    awk '/^(non)?voluntary_ctxt_switches/ {sum += $2} END {print sum + 0}'
}
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
