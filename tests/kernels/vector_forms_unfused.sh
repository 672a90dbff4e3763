#!/usr/bin/env bash
# Compiles each AVX2 and AVX-512 form of the kernels at -O2 with the project's options, for a
# processor that has fused multiply-adds, and fails if the code holds one: a fused operation
# rounds once where the plain form rounds twice, and the forms must give the same bytes.
# Usage: vector_forms_unfused.sh COMPILER SRC_DIR WORK_DIR [OPTION...]
set -euo pipefail
compiler=$1 src=$2 work=$3
shift 3
mkdir -p "$work"
status=0
for file in "$src"/kernels/*_avx2.cpp "$src"/kernels/*_avx512.cpp; do
  case $file in
    *_avx2.cpp) isa=(-mavx2 -mfma) ;;
    *) isa=(-mavx512f -mavx512bw -mavx512vl) ;;
  esac
  object=$work/$(basename "$file" .cpp).o
  "$compiler" -std=c++20 -O2 -DNDEBUG "$@" "${isa[@]}" -I"$src" -c "$file" -o "$object" \
    2>"$object.log" || { cat "$object.log" >&2; exit 1; }
  # Through a file: grep -q leaving a pipe early would fail the pipe under pipefail.
  objdump -d "$object" >"$object.s"
  if grep -E -m 5 'vf(n?)m(add|sub)[0-9]' "$object.s" >"$object.fused"; then
    echo "fused multiply-add in $(basename "$file"):" >&2
    cat "$object.fused" >&2
    status=1
  fi
done
[ "$status" -eq 0 ] && echo "no fused multiply-add in the vector forms"
exit "$status"
