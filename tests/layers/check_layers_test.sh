#!/usr/bin/env bash
# The layer check passes on the tree and fails on planted violations: an upward include, a folder
# the table does not know, and a wrapped library's header outside the platform layer.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
check="$root/tools/check-layers.sh"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

bash "$check" "$root/src" >/dev/null

expect_failure() {
  local name="$1" file="$2" line="$3" wanted="$4"
  rm -rf "$work/src"
  cp -r "$root/src" "$work/src"
  mkdir -p "$(dirname "$work/src/$file")"
  printf '%s\n' "$line" >>"$work/src/$file"
  local out
  if out="$(bash "$check" "$work/src")"; then
    echo "FAIL: $name passed the check"
    exit 1
  fi
  if ! grep -q "$wanted" <<<"$out"; then
    echo "FAIL: $name: the report does not name it: $out"
    exit 1
  fi
  echo "ok: $name"
}

expect_failure "base including the shell" base/maths.cpp '#include "shell/frame_driver.h"' \
  'base/maths.cpp: includes "shell/frame_driver.h"'
expect_failure "kernels including graphics" kernels/blend_kernel.cpp \
  '#include "graphics/full_blit.h"' 'kernels (layer 2) may not include graphics'
expect_failure "a sub-folder including the shell" interpreter/saves/save_files.cpp \
  '#include "shell/frame_driver.h"' 'interpreter (layer 6) may not include shell'
expect_failure "the interpreter including the system menu" interpreter/waits/waits.cpp \
  '#include "sysmenu/sys_com.h"' 'interpreter (layer 6) may not include sysmenu'
expect_failure "a command folder including the debugger" text_commands/sel_cmd.cpp \
  '#include "debugger/source/source_debugger.h"' 'text_commands (layer 6) may not include debugger'
expect_failure "a folder outside the table" newfolder/x.cpp '#include "base/memory.h"' \
  "folder 'newfolder' is not in tools/layers.txt"
expect_failure "SDL outside the platform" base/memory.cpp '#include <SDL.h>' \
  'only src/platform may use'
