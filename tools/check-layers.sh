#!/usr/bin/env bash
# Holds every #include under a source tree to the layer table of tools/layers.txt: a folder, with
# its sub-folders, includes its own layer and those below, and only platform includes the
# libraries it wraps.
# Usage: check-layers.sh [source folder] (default: the repository's src). Exit 1 on a violation.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
src="${1:-$root/src}"
table="$root/tools/layers.txt"

declare -A layer
while read -r folder level _; do
  [[ -z "$folder" || "$folder" == \#* ]] && continue
  layer[$folder]=$level
done <"$table"

# System headers that only the platform layer may include.
platform_only='^(SDL|SDL2/|png\.h|iconv\.h|ft2build\.h|freetype/|fontconfig/|libav|libsw|imgui)'

status=0
while IFS= read -r -d '' file; do
  rel="${file#"$src"/}"
  from="${rel%%/*}"
  if [[ -z "${layer[$from]+set}" ]]; then
    echo "$rel: folder '$from' is not in tools/layers.txt"
    status=1
    continue
  fi
  while IFS= read -r line; do
    if [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]]; then
      target="${BASH_REMATCH[1]}"
      to="${target%%/*}"
      if [[ "$target" != */* ]]; then
        echo "$rel: includes \"$target\" without its folder"
        status=1
      elif [[ -z "${layer[$to]+set}" ]]; then
        echo "$rel: includes \"$target\" of folder '$to', which is not in tools/layers.txt"
        status=1
      elif ((layer[$to] > layer[$from])); then
        echo "$rel: includes \"$target\": $from (layer ${layer[$from]}) may not include $to (layer ${layer[$to]})"
        status=1
      fi
    elif [[ "$line" =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^\>]+)\> ]]; then
      target="${BASH_REMATCH[1]}"
      if [[ "$from" != platform && "$target" =~ $platform_only ]]; then
        echo "$rel: includes <$target>, which only src/platform may use"
        status=1
      fi
    fi
  done <"$file"
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.c' \) -print0 | sort -z)

if ((status == 0)); then echo "layers: every include of $src keeps to the table"; fi
exit $status
