#!/usr/bin/env bash
# Starts each program the real-window tests start (Xvfb, then the window manager on it, as
# tests/real_window/x_session.cpp does) once on a throw-away display, and fails with the
# program's own output when one does not run, before any test depends on it.
set -euo pipefail

folder=$(mktemp -d)
server=""
manager=""
finish() {
  [ -n "$manager" ] && kill "$manager" 2>/dev/null || true
  [ -n "$server" ] && kill "$server" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$folder"
}
trap finish EXIT

fail() {
  echo "check-real-window-tools: $1 does not run; it wrote:" >&2
  cat "$2" >&2
  exit 1
}

for program in Xvfb evilwm; do
  command -v "$program" >/dev/null || {
    echo "check-real-window-tools: $program is not installed (tools/install-deps.sh)" >&2
    exit 1
  }
done

# The server writes the display it took once it listens.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 640x480x24 -nolisten tcp >"$folder/xvfb.txt" 2>&1 &
server=$!
display=""
read -r -t 10 display <&3 || true
exec 3<&-
[ -n "$display" ] && kill -0 "$server" 2>/dev/null || fail Xvfb "$folder/xvfb.txt"

DISPLAY=":$display" evilwm -fn fixed >"$folder/evilwm.txt" 2>&1 &
manager=$!
sleep 1
kill -0 "$manager" 2>/dev/null || fail "evilwm -fn fixed" "$folder/evilwm.txt"
echo "check-real-window-tools: Xvfb and evilwm run"
