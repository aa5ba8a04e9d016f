#!/usr/bin/env bash
# Load test of the local cloud service on this machine, loopback only and bounded in time:
# profile and leaderboard reads at 1, 16 and 64 connections beside nginx serving static files of
# the same sizes, backups (synchronous FULL) at 16 and 64 connections, and one reader's latency
# while 64 clients send backups, all with wrk.
# Usage: bench/cloud_load.sh [seconds per run, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench >/dev/null
secs="${1:-5}"
threads=4
[ -x build/server/stallora-cloud ] || { echo "build first: scripts/build.sh" >&2; exit 1; }

source bench/cloud_bench.sh
work="$(mktemp -d)"
chmod 755 "$work"  # nginx's workers read the static file
cleanup() { bench_stop_all; [ -n "${KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT

bench_configure
bench_start_replica "$work/cloud.db" cloud
port=$replica_port
base="http://127.0.0.1:$port/g"

# 100 players on the leaderboard, 64 of whom back up during the write runs.
bench_register_players "$base" 100
curl -fsS -H "Authorization: $auth" "$base/get.php?mode=leaderboards" > "$work/leaderboard.json"
size=$(stat -c %s "$work/leaderboard.json")
profile_path="/g/get.php?auth_token=$first_token&mode=getProfile&userId=$first_id"
curl -fsS -H "Authorization: $auth" "http://127.0.0.1:$port$profile_path" > "$work/profile.json"
profile_size=$(stat -c %s "$work/profile.json")
bench_write_scripts

# The ceiling: nginx serving a file of the leaderboard answer's size.
mkdir -p "$work/www" "$work/nginx/logs"
head -c "$size" /dev/zero | tr '\0' 'x' > "$work/www/leaderboard.json"
head -c "$profile_size" /dev/zero | tr '\0' 'x' > "$work/www/profile.json"
nginx_port=$(bench_free_port $((20000 + RANDOM % 10000)))
# Without it the table still has the service's rows.
bench_start_nginx 1024 "server { listen 127.0.0.1:$nginx_port; root $work/www; }" \
  "http://127.0.0.1:$nginx_port/leaderboard.json" || true

echo "machine: $(nproc) cores, $(uname -sr); leaderboard answer $size bytes, profile answer $profile_size bytes; ${secs}s each"
echo "| run | connections | requests/s | p50 | p90 | p99 | errors |"
echo "| --- | --- | --- | --- | --- | --- | --- |"
for c in 1 16 64; do
  bench_run "getProfile (GET get.php mode=getProfile)" "$c" "$secs" -s "$work/profile.lua" "http://127.0.0.1:$port"
  bench_run "nginx static file of the profile's size" "$c" "$secs" "http://127.0.0.1:$nginx_port/profile.json"
  bench_run "leaderboard reads (GET get.php mode=leaderboards, 100 entries)" "$c" "$secs" -s "$work/read.lua" "http://127.0.0.1:$port"
  bench_run "nginx static file of the leaderboard's size" "$c" "$secs" "http://127.0.0.1:$nginx_port/leaderboard.json"
done
for c in 16 64; do
  bench_run "profile backups (PUT set_v4.php mode=updateProfile)" "$c" "$secs" -s "$work/backup.lua" "http://127.0.0.1:$port"
done
wrk -t4 -c64 -d"$((secs + 2))s" -s "$work/backup.lua" "http://127.0.0.1:$port" > "$work/background.txt" &
background=$!
sleep 1
bench_run "one reader (getProfile) while 64 clients send backups" 1 "$secs" -s "$work/profile.lua" "http://127.0.0.1:$port"
wait "$background"
echo "|   (the backups meanwhile) | 64 | $(awk '/Requests\/sec/ {printf "%d", $2}' "$work/background.txt") | | | | |"
