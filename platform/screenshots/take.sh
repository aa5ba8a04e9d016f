#!/usr/bin/env bash
# Takes the kitchen screenshots of platform/README.md with the headless driver: the busiest
# kitchen (level 13, the best tools, both woks busy, the beer open) at 960 × 640 and 1920 × 1080.
# Usage: platform/screenshots/take.sh [BUILD_DIR]   (default: build)
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
out=platform/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for device in iphone:960x640 android-16x9:1920x1080; do
  name=${device%%:*} size=${device##*:}
  mkdir -p "$work/$name"
  echo '{"wok": true, "wok9": true, "spatula10": true, "knife2": true, "rice": true, "noodle": true, "rice_clam": true}' \
    >"$work/$name/storeSettings.json"
  cat >"$work/$name.script" <<SCRIPT
0 set level 13
0 scene loadlevel
1200 touch-begin 117 78
1216 touch-move 60 80
1232 touch-end 4 82
1300 touch-begin -68 44
1316 touch-move -100 60
1332 touch-end -122 82
1400 touch-begin 194 77
1416 touch-move 100 50
1432 touch-end 26 26
1500 touch-begin -189 50
1516 touch-move -200 20
1532 touch-end -220 -6
4500 screenshot $PWD/$out/kitchen_$size.png
4600 quit
SCRIPT
  "$build/stallora" --headless --documents "$work/$name" --device "$name" --seed 7 \
    --config config/stallora.json --script "$work/$name.script" >/dev/null
done
echo "written: $out/kitchen_960x640.png $out/kitchen_1920x1080.png"
