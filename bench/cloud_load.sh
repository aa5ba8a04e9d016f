#!/usr/bin/env bash
# Load test of the local cloud service on this machine, loopback only and bounded in time:
# leaderboard reads and profile backups per second with latency percentiles (wrk), beside nginx
# serving a static file of the same size as the leaderboard answer, as the ceiling.
# Usage: bench/cloud_load.sh [seconds per run, default 10] [connections, default 16]
set -euo pipefail
cd "$(dirname "$0")/.."
secs="${1:-10}"
conns="${2:-16}"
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
cat > "$work/config.json" <<JSON
{"cloud": {"url": "http://127.0.0.1:0/g", "accessKey": "$access", "secretKey": "$secret"},
 "leaderboardId": "$board"}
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
for i in $(seq 100); do
  id=$(curl -fsS -H "Authorization: $auth" -d "mode=registerUser&username=player$i&email=" "$base/set_v3.php" | cut -c7-)
  token=$(curl -fsS -H "Authorization: $auth" -d "login=$id" "$base/get.php?mode=login" | sed 's/.*"auth_token":"\([0-9a-f]*\)".*/\1/')
  curl -fsS -o /dev/null -H "Authorization: $auth" -d "auth_token=$token&value=$((i * 37 % 1000))&username=player$i" \
    "$base/set.php?mode=submitHighScore&leaderboardID=$board"
  [ "$i" -le 16 ] && tokens+=("$token")
done
curl -fsS -H "Authorization: $auth" "$base/get.php?mode=leaderboards" > "$work/leaderboard.json"
size=$(stat -c %s "$work/leaderboard.json")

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

run() {  # name, wrk args...
  local name="$1"; shift
  echo "== $name"
  wrk -t"$threads" -c"$conns" -d"${secs}s" --latency "$@" |
    grep -E "Requests/sec|Non-2xx|Socket errors|^ +(50|75|90|99)%|Latency " || true
}
echo "machine: $(nproc) cores, $(uname -sr); answer size $size bytes; $conns connections, $threads threads, ${secs}s each"
run "leaderboard reads (GET get.php mode=leaderboards, 100 entries)" -s "$work/read.lua" "http://127.0.0.1:$port"
run "profile backups (PUT set_v4.php mode=updateProfile, 16 players)" -s "$work/backup.lua" "http://127.0.0.1:$port"
run "nginx static file of the same size (ceiling)" "http://127.0.0.1:$nginx_port/leaderboard.json"
