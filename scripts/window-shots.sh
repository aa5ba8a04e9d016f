#!/usr/bin/env bash
# Makes the desktop screenshots of the README: the README's run command (scripts/run.sh) under
# xvfb-run on a 1920 × 1080 screen, driven by a script of the headless driver's actions.
#   screenshots/mainmenu_fullscreen_1920x1080.png   the main menu in full screen (--fullscreen)
#   screenshots/kitchen_resized_window.png          the busiest kitchen in a window resized from
#                                                   960 × 640 to 1280 × 600
# Both play the default phone, whose 3:2 screen is letterboxed in the 16:9 screen and window.
# Usage: scripts/window-shots.sh   (builds first, as scripts/run.sh does; takes about half a minute)
# Each run is a first start: its own data and config folders, removed afterwards.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh shots
out=$PWD/screenshots
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if curl -fsS http://127.0.0.1:8787/health >/dev/null 2>&1; then
  echo "window-shots: a cloud service already answers on 127.0.0.1:8787; the game will talk to that one" >&2
fi

# The width and height of a PNG file, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }

# run NAME SCRIPT [run.sh options...]: one first start under a fresh X screen of 1920 × 1080.
run() {
  local name=$1 script=$2
  shift 2
  mkdir -p "$work/$name/data/stallora/documents" "$work/$name/config"
  if [ -f "$work/$name.store.json" ]; then
    cp "$work/$name.store.json" "$work/$name/data/stallora/documents/storeSettings.json"
  fi
  XDG_DATA_HOME="$work/$name/data" XDG_CONFIG_HOME="$work/$name/config" \
    xvfb-run -a -s "-screen 0 1920x1080x24" scripts/run.sh "$@" --seed 7 --script "$script" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; echo "window-shots: the $name run failed" >&2; exit 1; }
}

# The main menu in full screen, after Rilva has danced for a while and food has fallen.
cat >"$work/menu.script" <<SCRIPT
0 scene mainmenu
4500 screenshot $out/mainmenu_fullscreen_1920x1080.png
4600 quit
SCRIPT
run menu "$work/menu.script" --fullscreen

# The kitchen of level 13 with the best tools: the window starts at 960 × 640 and is made
# 1280 × 600; clams go into one wok and a shrimp into the other, a crab is cut on the board and
# the beer is opened. Each drag moves all the way to its drop, as a finger would.
echo '{"wok": true, "wok9": true, "spatula10": true, "knife2": true, "rice": true, "noodle": true, "rice_clam": true}' \
  >"$work/kitchen.store.json"
drag() {  # drag MS X0 Y0 X1 Y1: a touch from one stage point to another in four moves of 16 ms
  local i
  echo "$1 touch-begin $2 $3"
  for i in 1 2 3 4; do
    echo "$(($1 + 16 * i)) touch-move $(($2 + ($4 - $2) * i / 4)) $(($3 + ($5 - $3) * i / 4))"
  done
  echo "$(($1 + 80)) touch-end $4 $5"
}
{
  echo "0 set level 13"
  echo "0 scene loadlevel"
  echo "500 window 1280 600"
  drag 1200 117 78 4 82     # clams into the first wok
  drag 1400 200 136 -122 82 # a shrimp into the second
  drag 1600 194 77 26 26    # a crab onto the board, cut three times
  echo "1800 tap 26 26"
  echo "2250 tap 26 26"
  echo "2700 tap 26 26"
  drag 2900 -189 50 -220 -6 # the opener onto the beer's cap
  echo "4500 screenshot $out/kitchen_resized_window.png"
  echo "4600 quit"
} >"$work/kitchen.script"
run kitchen "$work/kitchen.script"

menu=$(png_size "$out/mainmenu_fullscreen_1920x1080.png")
kitchen=$(png_size "$out/kitchen_resized_window.png")
[ "$menu" = 1920x1080 ] || { echo "window-shots: the main menu is $menu, not 1920x1080" >&2; exit 1; }
[ "$kitchen" = 1280x600 ] || { echo "window-shots: the kitchen is $kitchen, not 1280x600" >&2; exit 1; }
echo "written: screenshots/mainmenu_fullscreen_1920x1080.png ($menu), screenshots/kitchen_resized_window.png ($kitchen)"
