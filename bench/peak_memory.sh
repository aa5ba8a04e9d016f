#!/usr/bin/env bash
# Peak memory of a whole level 13 (the best tools, both woks busy) against the texture memory it
# holds: headless (the level played to its end and the results, offscreen drawing) and in a window
# under Xvfb (the level's first six seconds in real time), at 960 × 640 (the iphone profile, a
# window of that size) and 1920 × 1080 (android-16x9, full screen). The peak is the process's
# maximum resident size (/usr/bin/time -v); the texture memory is the dump's "textureMemory" in
# the busiest kitchen. The window runs need xvfb-run (scripts/setup.sh shots).
# Usage: bench/peak_memory.sh [BINARY [MODE...]]   (default: build/stallora, headless window)
set -euo pipefail
cd "$(dirname "$0")/.."
binary=${1:-build/stallora}
shift || true
modes=${*:-headless window}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
config=$PWD/config/stallora.json

# Prints "peak-KiB texture-bytes" of one run.
run() {
  local mode=$1 device=$2 quitAt=200100
  rm -rf "$work/docs" "$work/cfg" && mkdir -p "$work/docs" "$work/cfg"
  echo '{"wok": true, "wok9": true, "spatula10": true, "knife2": true, "rice": true, "noodle": true, "rice_clam": true}' \
    >"$work/docs/storeSettings.json"
  local args=(--documents "$work/docs" --device "$device" --seed 7 --config "$config" --script "$work/script")
  local launch=()
  if [ "$mode" = window ]; then
    quitAt=6000
    [ "$device" = android-16x9 ] && args+=(--fullscreen)
    launch=(xvfb-run -a -s "-screen 0 1920x1080x24")
  else
    args+=(--headless)
  fi
  cat >"$work/script" <<SCRIPT
0 set level 13
0 scene loadlevel
1200 touch-begin 117 78
1216 touch-move 60 80
1232 touch-end 4 82
1300 touch-begin -68 44
1316 touch-move -100 60
1332 touch-end -122 82
4500 dump $work/dump.json
$quitAt quit
SCRIPT
  XDG_CONFIG_HOME=$work/cfg SDL_AUDIODRIVER=dummy "${launch[@]}" /usr/bin/time -v -o "$work/time" \
    "$binary" "${args[@]}" >/dev/null
  local peak texture
  peak=$(awk '/Maximum resident/ {print $NF}' "$work/time")
  texture=$(grep -o '"textureMemory": *[0-9]*' "$work/dump.json" | grep -o '[0-9]*$')
  echo "$peak $texture"
}

printf '%-8s %-13s %12s %12s %7s\n' mode device "peak MiB" "texture MiB" ratio
for mode in $modes; do
  for device in iphone android-16x9; do
    read -r peak texture < <(run "$mode" "$device")
    awk -v m="$mode" -v d="$device" -v p="$peak" -v t="$texture" \
      'BEGIN { printf "%-8s %-13s %12.1f %12.1f %7.2f\n", m, d, p / 1024, t / 1048576, p * 1024 / t }'
  done
done
