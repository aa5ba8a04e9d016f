#!/usr/bin/env bash
# A windowed run on a machine with no display stops at once with a message saying what to do.
# Usage: no_display_test.sh GAME_BINARY
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out=$(cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy \
  HOME="$work" XDG_RUNTIME_DIR="$work" "$1" --run-ms 100 --documents "$work/documents" 2>&1)
status=$?
[ "$status" = 1 ] || { echo "exit status $status"; echo "$out"; exit 1; }
grep -qx "stallora: no display: run with --headless or under xvfb-run" <<<"$out" || { echo "$out"; exit 1; }
