#!/usr/bin/env bash
# CPU use of the game in a window under Xvfb (1920 × 1080), whole process with the X server: a
# still screen (the level selection) and the busiest kitchen (level 13, the best tools, both woks
# busy, at the android-16x9 profile). Each runs for a short and a long time; the difference of
# their CPU seconds over the difference of their wall seconds is the share of a core the screen
# takes once started. Usage: bench/window_cpu.sh [BINARY]   (default: build/stallora)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/stallora}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '0 scene levelselect\n' >"$work/still.txt"
{
  printf '0 set level 13\n0 scene playlevel\n'
  printf '200 touch-begin 117 78\n216 touch-move 60 80\n232 touch-end 4 82\n'
  printf '300 touch-begin -68 44\n316 touch-move -100 60\n332 touch-end -122 82\n'
  printf '400 touch-begin 194 77\n416 touch-move 100 50\n432 touch-end 26 26\n'
  printf '500 touch-begin -189 50\n516 touch-move -200 20\n532 touch-end -220 -6\n'
} >"$work/kitchen.txt"

# Prints "cpu wall" seconds of one run of MS milliseconds of the script.
run() {
  local script=$1 ms=$2 device=$3
  rm -rf "$work/docs" && mkdir -p "$work/docs"
  echo '{"wok": true, "wok9": true, "spatula10": true, "knife2": true, "rice": true, "noodle": true, "rice_clam": true}' \
    >"$work/docs/storeSettings.json"
  /usr/bin/time -f '%U %S %e' -o "$work/time" xvfb-run -a -s '-screen 0 1920x1080x24' "$binary" \
    --documents "$work/docs" --config config/stallora.json --device "$device" --script "$script" \
    --run-ms "$ms" >/dev/null 2>&1
  awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' "$work/time"
}

for screen in still:iphone kitchen:android-16x9; do
  name=${screen%%:*} device=${screen##*:}
  read -r cpu1 wall1 < <(run "$work/$name.txt" 2000 "$device")
  read -r cpu2 wall2 < <(run "$work/$name.txt" 10000 "$device")
  awk -v n="$name" -v c1="$cpu1" -v w1="$wall1" -v c2="$cpu2" -v w2="$wall2" \
    'BEGIN { printf "%-8s %5.1f%% of a core (%.2f s of CPU over %.2f s)\n", n, 100 * (c2 - c1) / (w2 - w1), c2 - c1, w2 - w1 }'
done
