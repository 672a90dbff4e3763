#!/usr/bin/env bash
# Runs every benchmark program of a build folder. Each program measures its hot path beside
# a reference (memcpy, or the plain C loop) in the same run; the ratio lines compare them.
set -euo pipefail
build=${1:-build/release}
status=0
for b in "$build"/bench_*; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true || status=1
done
exit $status
