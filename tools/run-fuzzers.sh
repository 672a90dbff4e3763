#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for a fixed time
# (FUZZ_SECONDS, default 20), as many at once as there are cores. Without clang it says so and
# succeeds, except in CI (CI set), where a missing fuzzer tool fails the run so that fuzzing
# cannot drop out unseen.
# Each target's output goes to build/fuzz/logs; only a failing target's tail is printed, and
# its crashing input is kept under build/fuzz/artifacts.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  if [ -n "${CI:-}" ]; then
    echo "run-fuzzers: clang++ not found: CI needs it for the fuzz targets" >&2
    exit 1
  fi
  echo "run-fuzzers: clang++ not found, fuzz targets skipped"
  exit 0
fi
seconds=${FUZZ_SECONDS:-20}
# A library's own lasting blocks are not the engine's leaks.
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
jobs=${JOBS:-$(nproc)}
targets=()
for src in tests/fuzz/fuzz_*.cpp; do
  targets+=("$(basename "$src" .cpp)")
done
cmake --preset fuzz
cmake --build --preset fuzz -j "$jobs" --target "${targets[@]}"
mkdir -p build/fuzz/logs build/fuzz/artifacts

# Runs one target for its time; prints one line, and the log's tail when it failed.
run_one() {
  local name=$1 f=build/fuzz/$1
  local corpus=build/fuzz/corpus/$name log=build/fuzz/logs/$name.log
  mkdir -p "$corpus"
  # Seed inputs, when a target has them, are read but never written.
  local seeds=()
  [ -d "tests/fuzz/corpus/$name" ] && seeds=("tests/fuzz/corpus/$name")
  if "$f" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix=build/fuzz/artifacts/"$name"- "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    echo "fuzz $name: ok, $(grep -m1 -o 'Done [0-9]* runs' "$log" || echo 'done')"
  else
    echo "fuzz $name: FAILED (log: $log)"
    tail -60 "$log"
    return 1
  fi
}

# The targets run side by side, as many at once as there are cores; each one's report is
# printed whole when it ends.
outs=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
    wait -n || true
  done
  out=build/fuzz/logs/$name.summary
  run_one "$name" >"$out" 2>&1 &
  outs+=("$out")
done
wait
status=0
for out in "${outs[@]}"; do
  cat "$out"
  grep -q '^fuzz [^ ]*: ok' "$out" || status=1
done
exit $status
