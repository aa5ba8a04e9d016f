# What the cloud service's load benchmarks share, sourced by bench/cloud_load.sh and
# bench/cloud_scale.sh: service keys made for the run, the service's configuration, starting
# replicas, registering players, the wrk scripts of the game's calls, and one table row a run.
# Expects $work (a temporary folder the caller removes) and an EXIT trap calling bench_stop_all.

cloud=build/server/stallora-cloud
board=0123456789abcdef01234567
bench_pids=()

bench_stop_all() {
  for p in "${bench_pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${bench_pids[@]}"; do wait "$p" 2>/dev/null || true; done
  bench_pids=()
}

# nginx over $work/nginx, logging there, with $1 worker connections and the http block's own
# lines $2 (besides access_log off); waited for until a GET of $3 answers. When it never does:
# its error log, and status 1.
bench_start_nginx() {
  local connections=$1 http_block=$2 probe=$3
  mkdir -p "$work/nginx/logs"
  cat > "$work/nginx/nginx.conf" <<NGINX
worker_processes 4;
error_log $work/nginx/logs/error.log;
pid $work/nginx/nginx.pid;
events { worker_connections $connections; }
http {
  access_log off;
  $http_block
}
NGINX
  nginx -p "$work/nginx" -c "$work/nginx/nginx.conf" -g "daemon off;" &
  bench_pids+=($!)
  for _ in $(seq 100); do
    curl -fsSk -o /dev/null "$probe" 2>/dev/null && return 0
    sleep 0.05
  done
  echo "nginx did not start:" >&2
  cat "$work/nginx/logs/error.log" >&2
  return 1
}

# The players' session tokens as a Lua table, for the wrk scripts that spread their calls over them.
bench_lua_tokens() {
  echo "local tokens = {"
  for t in "${tokens[@]}"; do echo "  \"$t\","; done
  echo "}"
}

# Keys of this run only, and a configuration in which one address (this machine) may play every
# player: its registration allowance and connection cap are raised; 127.0.0.1 is a trusted proxy
# (nginx in front) when $1 is "behind-proxy".
bench_configure() {
  access=$(head -c 20 /dev/urandom | od -An -tx1 | tr -d ' \n')
  secret=$(head -c 20 /dev/urandom | od -An -tx1 | tr -d ' \n')
  auth="Basic $(printf '%s:%s' "$access" "$secret" | base64 -w0)"
  local proxies="[]"
  [ "${1:-}" = behind-proxy ] && proxies='["127.0.0.1"]'
  cat > "$work/config.json" <<JSON
{"cloud": {"url": "http://127.0.0.1:0/g", "accessKey": "$access", "secretKey": "$secret"},
 "leaderboardId": "$board",
 "server": {"throttle": {"addressRegistrations": {"limit": 1000000, "windowSeconds": 60}},
            "trustedProxies": $proxies,
            "http": {"maxConnectionsPerAddress": 1000}}}
JSON
}

# A port nothing listens on yet, from $1 up (bash's /dev/tcp connects only when something does).
# Start below the ephemeral range (from 32768 on Linux), where outgoing connections take ports.
bench_free_port() {
  local port=$1
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; do port=$((port + 1)); done
  echo "$port"
}

# Starts one replica on database $1 with its log in $work/$2.log; sets $replica_port.
bench_start_replica() {
  local db=$1 log=$work/$2.log
  "$cloud" --config "$work/config.json" --db "$db" --port 0 > "$log" 2>&1 &
  bench_pids+=($!)
  replica_port=""
  for _ in $(seq 200); do
    replica_port=$(sed -n 's|.*serving http://127.0.0.1:\([0-9]*\)/g.*|\1|p' "$log" | head -n1)
    [ -n "$replica_port" ] && return 0
    sleep 0.05
  done
  echo "stallora-cloud did not start:" >&2
  cat "$log" >&2
  return 1
}

# Registers $2 players through base address $1 (without a password, so no hashing), each with a
# score; sets $tokens (the first 64 players'), $first_id and $first_token. $3: extra curl options.
bench_register_players() {
  local base=$1 count=$2 extra=${3:-} id token
  tokens=()
  for i in $(seq "$count"); do
    # shellcheck disable=SC2086
    id=$(curl -fsS $extra -H "Authorization: $auth" -d "mode=registerUser&username=player$i&email=" "$base/set_v3.php" | cut -c7-)
    # shellcheck disable=SC2086
    token=$(curl -fsS $extra -H "Authorization: $auth" -d "login=$id" "$base/get.php?mode=login" |
            sed 's/.*"auth_token":"\([0-9a-f]*\)".*/\1/')
    # shellcheck disable=SC2086
    curl -fsS $extra -o /dev/null -H "Authorization: $auth" -d "auth_token=$token&value=$((i * 37 % 1000))&username=player$i" \
      "$base/set.php?mode=submitHighScore&leaderboardID=$board"
    [ "$i" -le 64 ] && tokens+=("$token")
    if [ "$i" -eq 1 ]; then first_id=$id; first_token=$token; fi
  done
}

# wrk scripts of the game's calls: read.lua (leaderboard), profile.lua (getProfile of the first
# player), backup.lua (the full backup of one of 64 players in turn), submit.lua (a high score).
bench_write_scripts() {
  local flags="" f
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
wrk.path = "/g/get.php?auth_token=$first_token&mode=getProfile&userId=$first_id"
LUA
  {
    bench_lua_tokens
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
  {
    bench_lua_tokens
    cat <<LUA
local n = 0
request = function()
  n = n + 1
  local body = "auth_token=" .. tokens[(n % #tokens) + 1] .. "&value=" .. (n % 1000000) .. "&username=player"
  return wrk.format("POST", "/g/set.php?mode=submitHighScore&leaderboardID=$board",
                    {["Authorization"] = "$auth", ["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
LUA
  } > "$work/submit.lua"
}

# One wrk run: name, connections, duration in seconds, then wrk's arguments. Prints one table
# row: requests/s, p50, p90, p99, and errors when there were any.
bench_run() {
  local name=$1 conns=$2 secs=$3 threads=4
  shift 3
  local out
  out=$(wrk -t"$(( conns < threads ? conns : threads ))" -c"$conns" -d"${secs}s" --latency "$@")
  bench_row "$name" "$conns" "$out"
}

bench_row() {
  local name=$1 conns=$2 out=$3
  local rate p50 p90 p99 errors
  rate=$(awk '/Requests\/sec/ {printf "%d", $2}' <<<"$out")
  p50=$(awk '$1 == "50%" {print $2}' <<<"$out")
  p90=$(awk '$1 == "90%" {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(grep -E "Non-2xx|Socket errors" <<<"$out" | tr -s ' ' | tr '\n' ';' || true)
  echo "| $name | $conns | $rate | $p50 | $p90 | $p99 | ${errors:-} |"
}
