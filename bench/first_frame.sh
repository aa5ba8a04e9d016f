#!/usr/bin/env bash
# The first frame in a real window under Xvfb: from exec to the first frame shown, and the longest
# of the first ten turns, of the game (a fresh start: the splash) beside a bare SDL program that
# opens a window of the same size and the game's two fonts, run pair by pair (game, bare, game,
# bare, ...) on one X server, so a drifting machine moves both alike. The sound driver is the
# machine's own. Prints each pair, then the medians and the median of the pairs' ratios.
# Usage: bench/first_frame.sh [PAIRS] [BINARY]   (default: 15 pairs of build/stallora)
set -euo pipefail
cd "$(dirname "$0")/.."
pairs=${1:-15}
binary=${2:-build/stallora}
launch=build/bench/first_frame/bench_exec_first_frame
bare=build/bench/first_frame/bench_bare_first_frame
fonts=$(sed -n 's/^STALLORA_FONT_DIR:[A-Z]*=//p' build/CMakeCache.txt 2>/dev/null || true)
[ -d "$fonts" ] || fonts=.deps/fonts
work=$(mktemp -d)
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -rf "$work"' EXIT
export DISPLAY=$display
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

game() {
  rm -rf "$work/docs" && mkdir -p "$work/docs"
  "$launch" "$binary" --documents "$work/docs" --config config/stallora.json --run-ms 3000 2>/dev/null
}
game >/dev/null && "$launch" "$bare" "$fonts" >/dev/null  # warm-up: files into the system's cache
printf '%-5s %-28s %-28s\n' pair "game (first frame, longest turn)" "bare"
for i in $(seq "$pairs"); do
  read -r _ g _ gt < <(game)
  read -r _ b _ bt < <("$launch" "$bare" "$fonts" 2>/dev/null)
  printf '%-5s %8s ms %8s ms          %8s ms %8s ms\n' "$i" "$g" "$gt" "$b" "$bt"
  echo "$g $gt $b $bt" >>"$work/pairs"
done
awk '{ g[NR]=$1; gt[NR]=$2; b[NR]=$3; r[NR]=$1/$3 }
  function median(a, n,   s, i, j, t) { for (i = 1; i <= n; i++) s[i] = a[i];
    for (i = 1; i <= n; i++) for (j = i + 1; j <= n; j++) if (s[j] < s[i]) { t = s[i]; s[i] = s[j]; s[j] = t }
    return n % 2 ? s[(n + 1) / 2] : (s[n / 2] + s[n / 2 + 1]) / 2 }
  function max(a, n,   m, i) { m = a[1]; for (i = 2; i <= n; i++) if (a[i] > m) m = a[i]; return m }
  END { printf "median: game %.1f ms, bare %.1f ms, game/bare %.2f (median of the pairs); longest turn of the game among its first ten: median %.1f ms, worst %.1f ms\n",
        median(g, NR), median(b, NR), median(r, NR), median(gt, NR), max(gt, NR) }' "$work/pairs"
