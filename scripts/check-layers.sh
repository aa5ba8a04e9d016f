#!/usr/bin/env bash
# Includes run only downward: app -> scenes -> cloud -> game -> platform; server/ and tools/ stand
# apart and include none of the game's folders. Within scenes/, the two level kinds (cooking,
# signing) never include each other, and what they share (level/) includes neither. Prints each include that runs upward or sideways
# and exits non-zero when there is one.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  case "$1" in
    platform) echo 0 ;; game) echo 1 ;; cloud) echo 2 ;; scenes) echo 3 ;; app) echo 4 ;;
    server|tools) echo apart ;; *) echo none ;;
  esac
}

bad=0
while IFS= read -r line; do
  file=${line%%:*}
  target=$(sed -E 's/.*#include "([^"/]+)\/.*/\1/' <<<"$line")
  from=$(rank "${file%%/*}")
  to=$(rank "$target")
  [ "$to" = none ] && continue
  if [ "$from" = apart ]; then
    # the service and the baker may use the platform's storage helpers, nothing of the game
    if [ "$to" != 0 ] && [ "$target" != "${file%%/*}" ]; then echo "upward include: $line"; bad=1; fi
  elif [ "$to" = apart ] || [ "$to" -gt "$from" ]; then
    echo "upward include: $line"; bad=1
  fi
done < <(grep -rHE '^\s*#\s*include "[^"/]+/' platform game cloud scenes app server tools \
           --include='*.h' --include='*.cpp' --include='*.inc' | sed -E 's/:[[:space:]]*#/:#/')
# The level kinds meet only in scenes/level/.
while IFS= read -r line; do
  file=${line%%:*}
  from=$(cut -d/ -f2 <<<"$file")
  target=$(sed -E 's/.*#include "scenes\/([^"/]+)\/.*/\1/' <<<"$line")
  case "$from:$target" in
    cooking:signing|signing:cooking|level:cooking|level:signing) echo "sideways include: $line"; bad=1 ;;
  esac
done < <(grep -rHE '^\s*#\s*include "scenes/' scenes --include='*.h' --include='*.cpp' --include='*.inc' |
           sed -E 's/:[[:space:]]*#/:#/')
exit $bad
