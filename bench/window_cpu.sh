#!/usr/bin/env bash
# CPU use of the game in a window under Xvfb (1920 × 1080), whole process with the X server: the
# still screens (the level selection, the main menu with Rilva dancing and food falling, the pause
# screen over the busiest kitchen) and the busiest kitchen itself (level 13, the best tools, both
# woks busy), each in a 960 × 640 window (the iphone profile) and full screen at 1920 × 1080 (the
# android-16x9 profile). Each runs for a short and a long time; the difference of their CPU seconds
# over the difference of their wall seconds is the share of a core the screen takes once started.
# SDL chooses the renderer (Mesa's software OpenGL under Xvfb); SDL_RENDER_DRIVER=software picks
# SDL's own software renderer.
# Usage: bench/window_cpu.sh [BINARY [SCREEN...]]   (default: build/stallora, every screen)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/stallora}
shift || true
screens=${*:-still menu pause kitchen}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '0 scene new_levelselect\n' >"$work/still.txt"
printf '0 scene mainmenu\n' >"$work/menu.txt"
{
  printf '0 set level 13\n0 scene playlevel\n'
  printf '200 touch-begin 117 78\n216 touch-move 60 80\n232 touch-end 4 82\n'
  printf '300 touch-begin -68 44\n316 touch-move -100 60\n332 touch-end -122 82\n'
  printf '400 touch-begin 194 77\n416 touch-move 100 50\n432 touch-end 26 26\n'
  printf '500 touch-begin -189 50\n516 touch-move -200 20\n532 touch-end -220 -6\n'
} >"$work/kitchen.txt"
# The pause button stands at the content's right edge: 480 units wide on the iphone, 570 on
# android-16x9.
{ cat "$work/kitchen.txt"; printf '1000 tap 220.5 -147.5\n'; } >"$work/pause-960x640.txt"
{ cat "$work/kitchen.txt"; printf '1000 tap 265.5 -147.5\n'; } >"$work/pause-1080p.txt"
for name in still menu kitchen; do
  for size in 960x640 1080p; do cp "$work/$name.txt" "$work/$name-$size.txt"; done
done

# Prints "cpu wall" seconds of one run of MS milliseconds of the script.
run() {
  local script=$1 ms=$2 size=$3
  local args=(--device iphone)
  [ "$size" = 1080p ] && args=(--device android-16x9 --fullscreen)
  rm -rf "$work/docs" && mkdir -p "$work/docs"
  echo '{"wok": true, "wok9": true, "spatula10": true, "knife2": true, "rice": true, "noodle": true, "rice_clam": true}' \
    >"$work/docs/storeSettings.json"
  /usr/bin/time -f '%U %S %e' -o "$work/time" xvfb-run -a -s '-screen 0 1920x1080x24' "$binary" \
    --documents "$work/docs" --config config/stallora.json "${args[@]}" --script "$script" \
    --run-ms "$ms" >/dev/null 2>&1
  awk '{ printf "%.3f %.3f\n", $1 + $2, $3 }' "$work/time"
}

for name in $screens; do
  for size in 960x640 1080p; do
    read -r cpu1 wall1 < <(run "$work/$name-$size.txt" 3000 "$size")
    read -r cpu2 wall2 < <(run "$work/$name-$size.txt" 11000 "$size")
    awk -v n="$name" -v s="$size" -v c1="$cpu1" -v w1="$wall1" -v c2="$cpu2" -v w2="$wall2" \
      'BEGIN { printf "%-8s %-8s %5.1f%% of a core (%.2f s of CPU over %.2f s)\n", n, s, 100 * (c2 - c1) / (w2 - w1), c2 - c1, w2 - w1 }'
  done
done
