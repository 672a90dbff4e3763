#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang and runs each for a fixed time
# (FUZZ_SECONDS, default 20). Without clang it says so and succeeds: the targets need it.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang++ >/dev/null; then
  echo "run-fuzzers: clang++ not found, fuzz targets skipped"
  exit 0
fi
seconds=${FUZZ_SECONDS:-20}
cmake --preset fuzz
cmake --build --preset fuzz -j "${JOBS:-$(nproc)}"
status=0
for f in build/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus=build/fuzz/corpus/$name
  mkdir -p "$corpus"
  # Seed inputs, when a target has them, are read but never written.
  seeds=()
  [ -d "tests/fuzz/corpus/$name" ] && seeds=("tests/fuzz/corpus/$name")
  echo "== $name (${seconds}s)"
  "$f" -max_total_time="$seconds" -print_final_stats=1 "$corpus" "${seeds[@]}" || status=1
done
exit $status
