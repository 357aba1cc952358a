#!/usr/bin/env bash
# Fails when a source folder includes from a folder above it. The folders,
# lowest first; a folder may include from itself and from those below it.
set -euo pipefail
src=${1:?usage: include_layers.sh <src dir>}
layers=(framework common model net workers ui app)

rank() {
  local i
  for i in "${!layers[@]}"; do
    [ "${layers[$i]}" = "$1" ] && { echo "$i"; return; }
  done
  echo -1
}

status=0
for folder in "${layers[@]}"; do
  own=$(rank "$folder")
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^#include "([^/"]+)\/.*/\1/' <<<"$text")
    theirs=$(rank "$target")
    if [ "$theirs" -gt "$own" ]; then
      echo "$file:$line: $folder includes upwards from $target: $text"
      status=1
    fi
  done < <(grep -rnE '^#include "[^/"]+/' "$src/$folder" || true)
done
exit $status
