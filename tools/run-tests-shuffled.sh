#!/usr/bin/env bash
# Runs every test program of a build folder once more in one process, in shuffled order and
# twice over, so that a test that leans on what an earlier test left behind (or leaks across
# tests) shows up. CTest runs each test in a process of its own; this run is the other half.
set -euo pipefail
build=${1:-build/debug}
status=0
for program in "$build"/*_tests; do
  [ -x "$program" ] || continue
  name=$(basename "$program")
  log="$build/shuffled-$name.log"
  if (cd "$build" && "./$name" --gtest_shuffle --gtest_repeat=2 --gtest_brief=1) >"$log" 2>&1; then
    echo "shuffled $name: ok"
  else
    echo "shuffled $name: FAILED (log: $log)"
    grep -E '^\[  FAILED  \]|ERROR: |Sanitizer' "$log" | head -20 || true
    status=1
  fi
done
exit $status
