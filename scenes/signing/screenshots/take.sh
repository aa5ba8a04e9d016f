#!/usr/bin/env bash
# Takes the READMEs' screenshots of the tutorial pages and of the results (here; the results
# without a banner in scenes/level/screenshots) with the game's headless driver, then makes them
# README-sized (scripts/readme-screenshot.py).
#   scenes/signing/screenshots/take.sh [BUILD-FOLDER]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/../../.."
build=${1:-build}
out=scenes/signing/screenshots
results=scenes/level/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A saved best of 1250 not yet on the leaderboard (the results offer the form), or already there.
saved() {
  printf '{"username": "Rilva Fan", "scores": [1250, 980, 640, 300, 120, 0, 0, 0, 0, 0], "highScore": 1250, "submittedHighScore": %s}\n' "$1"
}
settings=$(saved 0)

# The content area of a device (stage units) and the pixels per unit a README picture keeps.
size() { case $1 in android-16x9) echo "570 320 3" ;; ipad) echo "480 360 2" ;; *) echo "480 320 2" ;; esac; }

# run DEVICE LANG SCRIPT-LINES...: one headless run; its "screenshot NAME.png" lines land in $out
# (the results without a banner in $results).
run() {
  local device=$1 lang=$2
  shift 2
  local docs shots
  docs=$(mktemp -d -p "$work")
  shots=$(mktemp -d -p "$work")
  printf '{"lang": "%s"}\n' "$lang" >"$docs/languageSettings.json"
  printf '%s\n' "$settings" >"$docs/gameSettings.json"
  printf '%s\n' "$@" | sed "s|screenshot |screenshot $shots/|" >"$docs/run.script"
  "$build/stallora" --headless --documents "$docs" --device "$device" --seed 7 --script "$docs/run.script" >/dev/null
  read -r _ _ factor < <(size "$device")
  for shot in "$shots"/*.png; do
    name=$(basename "$shot")
    case $name in results_*) to=$results ;; *) to=$out ;; esac
    scripts/readme-screenshot.py "$shot" "$to/$name" --factor "$factor"
  done
}

# The next button stands 20 units in from the right edge and 60 up from the bottom (centre).
next() { read -r w h _ < <(size "$1"); echo "$((w / 2 - 60)) $((h / 2 - 75))"; }

for lang in en zhtw zhcn; do
  n=$(next iphone)
  run iphone "$lang" "0 scene tutorial" "300 screenshot tutorial3_$lang.png" "300 tap $n" \
    "400 screenshot tutorial1_$lang.png" "400 tap $n" "500 screenshot tutorial2_$lang.png" \
    "600 scene tutorial_sign" "900 screenshot tutorial_sign_$lang.png" "1000 quit"
done
for lang in en zhtw zhcn; do
  run iphone "$lang" "0 set have_ads false" "0 scene playlevel" "91000 screenshot results_${lang}_form.png" "91100 quit"
  settings=$(saved 1250)
  run iphone "$lang" "0 set have_ads false" "0 scene playlevel" "91000 screenshot results_${lang}_star.png" "91100 quit"
  settings=$(saved 0)
done
for device in iphone android-16x9 ipad; do
  run "$device" en "0 scene tutorial" "300 screenshot banner_tutorial_$device.png" \
    "400 scene playlevel" "92000 screenshot banner_results_$device.png" "92100 quit"
done
