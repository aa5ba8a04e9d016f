#!/usr/bin/env bash
# Load test of the local cloud service on this machine, loopback only and bounded in time:
# profile and leaderboard reads at 1, 16 and 64 connections beside nginx serving static files of
# the same sizes, backups (synchronous FULL) at 16 and 64 connections, and one reader's latency
# while 64 clients send backups, all with wrk.
# Usage: bench/cloud_load.sh [seconds per run, default 5]
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-5}"
threads=4
cloud=build/server/stallora-cloud
[ -x "$cloud" ] || { echo "build first: scripts/build.sh" >&2; exit 1; }

work="$(mktemp -d)"
chmod 755 "$work"  # nginx's workers read the static file
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; [ -n "${KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT

access=$(head -c 20 /dev/urandom | od -An -tx1 | tr -d ' \n')
secret=$(head -c 20 /dev/urandom | od -An -tx1 | tr -d ' \n')
board=0123456789abcdef01234567
# One address (this machine) plays every player: its registration allowance and connection cap
# are raised for the run.
cat > "$work/config.json" <<JSON
{"cloud": {"url": "http://127.0.0.1:0/g", "accessKey": "$access", "secretKey": "$secret"},
 "leaderboardId": "$board",
 "server": {"throttle": {"addressRegistrations": {"limit": 100000, "windowSeconds": 60}},
            "http": {"maxConnectionsPerAddress": 1000}}}
JSON
"$cloud" --config "$work/config.json" --db "$work/cloud.db" --port 0 > "$work/cloud.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do grep -q "serving" "$work/cloud.log" 2>/dev/null && break; sleep 0.05; done
port=$(sed -n 's|.*serving http://127.0.0.1:\([0-9]*\)/g.*|\1|p' "$work/cloud.log" | head -n1)
base="http://127.0.0.1:$port/g"
auth="Basic $(printf '%s:%s' "$access" "$secret" | base64 -w0)"

# 100 players on the leaderboard (registered without a password, so no hashing), 16 of whom
# back up during the write run.
tokens=()
first_id=""
for i in $(seq 100); do
  id=$(curl -fsS -H "Authorization: $auth" -d "mode=registerUser&username=player$i&email=" "$base/set_v3.php" | cut -c7-)
  token=$(curl -fsS -H "Authorization: $auth" -d "login=$id" "$base/get.php?mode=login" | sed 's/.*"auth_token":"\([0-9a-f]*\)".*/\1/')
  curl -fsS -o /dev/null -H "Authorization: $auth" -d "auth_token=$token&value=$((i * 37 % 1000))&username=player$i" \
    "$base/set.php?mode=submitHighScore&leaderboardID=$board"
  [ "$i" -le 64 ] && tokens+=("$token")
  [ "$i" -eq 1 ] && { first_id=$id; first_token=$token; }
done
curl -fsS -H "Authorization: $auth" "$base/get.php?mode=leaderboards" > "$work/leaderboard.json"
size=$(stat -c %s "$work/leaderboard.json")
profile_path="/g/get.php?auth_token=$first_token&mode=getProfile&userId=$first_id"
curl -fsS -H "Authorization: $auth" "http://127.0.0.1:$port$profile_path" > "$work/profile.json"
profile_size=$(stat -c %s "$work/profile.json")

flags=""
for f in store_rice store_noodle store_spatula store_wok store_wok2 store_wok3 store_wok4 store_wok5 \
         store_wok6 store_wok7 store_wok8 store_wok9 store_spatula3 store_spatula4 store_spatula5 \
         store_spatula6 store_spatula7 store_spatula8 store_spatula9 store_spatula10 store_knife2 \
         store_rice_clam store_rice_shrimp store_rice_lobster store_noodle_clam store_noodle_shrimp \
         store_noodle_lobster level3 level4 level5 level7 level8 level9 level10 level11 level12 level13; do
  flags="$flags&$f=1"
done
cat > "$work/read.lua" <<LUA
wrk.headers["Authorization"] = "$auth"
wrk.path = "/g/get.php?auth_token=&mode=leaderboards"
LUA
cat > "$work/profile.lua" <<LUA
wrk.headers["Authorization"] = "$auth"
wrk.path = "$profile_path"
LUA
{
  echo "local tokens = {"
  for t in "${tokens[@]}"; do echo "  \"$t\","; done
  echo "}"
  cat <<LUA
local n = 0
request = function()
  n = n + 1
  local t = tokens[(n % #tokens) + 1]
  local path = "/g/set_v4.php?auth_token=" .. t .. "&fbusername=&password=&email=&highScore=" .. n ..
               "&points=" .. n .. "&totalScore=" .. n .. "$flags&mode=updateProfile"
  -- The game's PUT carries no body; "" makes wrk send Content-Length: 0.
  return wrk.format("PUT", path, {["Authorization"] = "$auth",
                                  ["Content-Type"] = "application/x-www-form-urlencoded"}, "")
end
LUA
} > "$work/backup.lua"

# The ceiling: nginx serving a file of the leaderboard answer's size.
mkdir -p "$work/www" "$work/nginx/logs"
head -c "$size" /dev/zero | tr '\0' 'x' > "$work/www/leaderboard.json"
head -c "$profile_size" /dev/zero | tr '\0' 'x' > "$work/www/profile.json"
# A port nothing listens on yet (bash's /dev/tcp connects only when something does).
nginx_port=$((port + 1))
while (exec 3<>"/dev/tcp/127.0.0.1/$nginx_port") 2>/dev/null; do nginx_port=$((nginx_port + 1)); done
cat > "$work/nginx/nginx.conf" <<NGINX
worker_processes 4;
error_log $work/nginx/logs/error.log;
pid $work/nginx/nginx.pid;
events { worker_connections 1024; }
http {
  access_log off;
  server { listen 127.0.0.1:$nginx_port; root $work/www; }
}
NGINX
nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g "daemon off;" &
pids+=($!)
nginx_up=""
for _ in $(seq 100); do
  curl -fsS -o /dev/null "http://127.0.0.1:$nginx_port/leaderboard.json" 2>/dev/null && { nginx_up=1; break; }
  sleep 0.05
done
[ -n "$nginx_up" ] || { echo "nginx did not start:" >&2; cat "$work/nginx/logs/error.log" >&2; }

run() {  # name, connections, wrk args...
  local name="$1" conns="$2"; shift 2
  echo "== $name, $conns connections"
  wrk -t"$(( conns < threads ? conns : threads ))" -c"$conns" -d"${secs}s" --latency "$@" |
    grep -E "Requests/sec|Non-2xx|Socket errors|^ +(50|75|90|99)%" || true
}
echo "machine: $(nproc) cores, $(uname -sr); leaderboard answer $size bytes, profile answer $profile_size bytes; ${secs}s each"
for c in 1 16 64; do
  run "getProfile (GET get.php mode=getProfile)" "$c" -s "$work/profile.lua" "http://127.0.0.1:$port"
  run "nginx static file of the profile's size" "$c" "http://127.0.0.1:$nginx_port/profile.json"
  run "leaderboard reads (GET get.php mode=leaderboards, 100 entries)" "$c" -s "$work/read.lua" "http://127.0.0.1:$port"
  run "nginx static file of the leaderboard's size" "$c" "http://127.0.0.1:$nginx_port/leaderboard.json"
done
for c in 16 64; do
  run "profile backups (PUT set_v4.php mode=updateProfile)" "$c" -s "$work/backup.lua" "http://127.0.0.1:$port"
done
echo "== one reader (getProfile) while 64 clients send backups"
wrk -t4 -c64 -d"$((secs + 2))s" -s "$work/backup.lua" "http://127.0.0.1:$port" > "$work/background.txt" &
background=$!
sleep 1
wrk -t1 -c1 -d"${secs}s" --latency -s "$work/profile.lua" "http://127.0.0.1:$port" |
  grep -E "Requests/sec|^ +(50|75|90|99)%" || true
wait "$background"
echo "   (the backups meanwhile: $(grep Requests/sec "$work/background.txt"))"
