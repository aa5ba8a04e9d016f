#!/usr/bin/env bash
# The service's memory and a game call's latency while browsers download the data file from
# --web: 64 clients fetching a file the size of the browser build's data file (23.7 MB) over and
# over at full speed, then 64 slow ones (1 MB/s each); meanwhile one wrk connection asks for the
# leaderboard. Loopback only, bounded in time, everything in a temporary folder.
# Usage: bench/web_download.sh [seconds per run, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench >/dev/null
secs="${1:-5}"
[ -x build/server/stallora-cloud ] || { echo "build first: scripts/build.sh" >&2; exit 1; }

source bench/cloud_bench.sh
work="$(mktemp -d)"
cleanup() { bench_stop_all; rm -rf "$work"; }
trap cleanup EXIT

bench_configure
mkdir -p "$work/site"
data=stallora.0123456789abcdef.data
head -c 23700000 /dev/urandom > "$work/site/$data"
"$cloud" --config "$work/config.json" --db "$work/cloud.db" --port 0 --web "$work/site" > "$work/cloud.log" 2>&1 &
pid=$!
bench_pids+=("$pid")
port=""
for _ in $(seq 200); do
  port=$(sed -n 's|.*serving http://127.0.0.1:\([0-9]*\)/g.*|\1|p' "$work/cloud.log" | head -n1)
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { cat "$work/cloud.log" >&2; exit 1; }

rss_mb() { awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status"; }
# Downloads by 64 clients until $1 seconds have passed; $2: extra curl options.
downloaders=()
download_for() {
  local until=$((SECONDS + $1)) extra=$2
  downloaders=()
  for _ in $(seq 64); do
    (while [ "$SECONDS" -lt "$until" ]; do
       # shellcheck disable=SC2086
       curl -sS -o /dev/null --max-time "$1" $extra "http://127.0.0.1:$port/$data" || true
     done) &
    downloaders+=($!)
  done
}
# The largest resident size seen while the downloads run, sampled every 0.1 s, into $peak.
peak_while_downloading() {
  local now running=1
  peak=0
  while [ "$running" = 1 ]; do
    running=0
    for p in "${downloaders[@]}"; do kill -0 "$p" 2>/dev/null && running=1 && break; done
    now=$(rss_mb)
    peak=$(awk -v a="$peak" -v b="$now" 'BEGIN {print (b > a) ? b : a}')
    sleep 0.1
  done
}

echo "idle: $(rss_mb) MB resident"
echo
echo "| run | downloads begun | peak resident | leaderboard reads/s meanwhile | p50 | p99 |"
echo "| --- | --- | --- | --- | --- | --- |"
for run in "full speed" "1 MB/s each"; do
  extra=""
  [ "$run" = "1 MB/s each" ] && extra="--limit-rate 1M"
  : > "$work/wrk.out"
  wrk -t1 -c1 -d"${secs}s" --latency -H "Authorization: $auth" \
    "http://127.0.0.1:$port/g/get.php?mode=leaderboards" > "$work/wrk.out" &
  wrk_pid=$!
  download_for "$secs" "$extra" 2>"$work/curl.err"
  peak_while_downloading
  wait "${downloaders[@]}" "$wrk_pid"
  out=$(cat "$work/wrk.out")
  rate=$(awk '/Requests\/sec/ {printf "%d", $2}' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  finished=$(grep -c "web" "$work/cloud.log" || true)
  echo "| 64 clients, $run | $finished | $peak MB | $rate | $p50 | $p99 |"
  : > "$work/cloud.log"
done
echo
echo "high-water mark of the whole run: $(awk '/^VmHWM/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status") MB"
