#!/usr/bin/env bash
# Lists the stand-ins of src/ by folder: the least bodies of functions whose owners are not built
# yet, each marked "// Stand-in: <what fills it>". The issue that builds an owner removes them.
set -euo pipefail
cd "$(dirname "$0")/.."
grep -rn --include='*.cpp' --include='*.h' 'Stand-in:' src | sort -t/ -k2,2 -s |
  awk -F: '{
    split($1, parts, "/"); folder = parts[2]
    if (folder != last) { if (NR > 1) print ""; print folder "/"; last = folder }
    text = $0; sub(/^[^:]*:[^:]*:/, "", text); gsub(/^[ \t]+/, "", text)
    printf "  %s:%s  %s\n", $1, $2, text
    count[folder]++; total++
  }
  END { print ""; print total " stand-ins" }'
