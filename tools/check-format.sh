#!/usr/bin/env bash
# Fails when a C or C++ file of src, tests, tools or bench differs from the repository's
# .clang-format. Run clang-format -i on the files it names to mend them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard 'src/*.cpp' 'src/*.h' 'src/*.c' \
  'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'bench/*.cpp' 'bench/*.h' 'bench/*.c')
if clang-format --dry-run -Werror "${files[@]}" 2>/tmp/check-format.$$; then
  rm -f /tmp/check-format.$$
  echo "format: ${#files[@]} files follow .clang-format"
  exit 0
fi
grep -o '^[^:]*\.\(cpp\|h\|c\):' /tmp/check-format.$$ | sort -u | sed 's/:$/: not formatted/'
rm -f /tmp/check-format.$$
exit 1
