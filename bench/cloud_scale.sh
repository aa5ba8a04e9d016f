#!/usr/bin/env bash
# The cloud service at scale on this machine, loopback only and bounded in time: SQLite against
# PostgreSQL (a private server started and stopped here), each with a million scores on the
# leaderboard, served by one replica and by two behind nginx with the configuration of
# server/deploy/ (TLS, balancing, buffering). Measures with wrk: profile backups, leaderboard
# reads, and leaderboard reads while scores land (each change makes every replica run the query
# again); and the leaderboard query itself at a million rows (bench_cloud_service).
# Usage: bench/cloud_scale.sh [seconds per run, default 5]   (about 20 runs, 3 minutes at 5 s)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh bench postgres >/dev/null
secs="${1:-5}"
scores=1000000
[ -x build/server/stallora-cloud ] && [ -x build/bench/bench_cloud_service ] ||
  { echo "build first: scripts/build.sh" >&2; exit 1; }

source bench/cloud_bench.sh
source scripts/private-postgres.sh
work="$(mktemp -d)"
chmod 755 "$work"  # nginx's workers read what is in here
cleanup() { bench_stop_all; private_postgres_stop; [ -n "${KEEP:-}" ] || rm -rf "$work"; }
trap cleanup EXIT

bench_configure behind-proxy
PRIVATE_POSTGRES_OPTIONS="-c shared_buffers=512MB" private_postgres_start >/dev/null
psql -q "$PRIVATE_POSTGRES_URL" -c "CREATE DATABASE bench"
postgres_db="${PRIVATE_POSTGRES_URL%/postgres}/bench"
sqlite_db="$work/cloud.db"

# A certificate of this run for the front's TLS.
mkdir -p "$work/tls" "$work/nginx/logs"
openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 1 -subj /CN=localhost \
  -keyout "$work/tls/key.pem" -out "$work/tls/cert.pem" 2>/dev/null

# The front of server/deploy/ on ports of this run, in front of the replicas given.
start_front() {
  local upstreams="" p
  for p in "$@"; do upstreams="$upstreams    server 127.0.0.1:$p max_fails=3 fail_timeout=5s;\n"; done
  http_port=$(bench_free_port $((20000 + RANDOM % 10000)))
  tls_port=$(bench_free_port $((http_port + 1)))
  sed -e "s|^    listen 80;|    listen 127.0.0.1:$http_port;|" \
      -e "s|^    listen 443 ssl http2;|    listen 127.0.0.1:$tls_port ssl http2;|" \
      -e '/listen \[::\]/d' \
      -e '/server 127.0.0.1:878[0-9]/d' \
      -e "s|^    least_conn;|    least_conn;\n$upstreams|" \
      -e "s|/etc/letsencrypt/live/cloud.example.com/fullchain.pem|$work/tls/cert.pem|" \
      -e "s|/etc/letsencrypt/live/cloud.example.com/privkey.pem|$work/tls/key.pem|" \
      server/deploy/nginx-stallora-cloud.conf > "$work/nginx/front.conf"
  bench_start_nginx 4096 "include $work/nginx/front.conf;" "https://127.0.0.1:$tls_port/health"
}

# A million players with a score each, written straight into the database.
seed() {
  local kind=$1
  if [ "$kind" = sqlite ]; then
    sqlite3 "$sqlite_db" <<SQL
BEGIN;
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $scores)
INSERT INTO accounts (user_id, username, created_ms, updated_ms) SELECT 'seed' || i, 'seeded' || i, 0, 0 FROM n;
INSERT INTO scores (leaderboard_id, user_id, username, value, submitted_ms)
  SELECT '$board', user_id, username, abs(random()) % 1000001, 0 FROM accounts WHERE user_id LIKE 'seed%';
COMMIT;
ANALYZE;
SQL
  else
    psql -q "$postgres_db" <<SQL
INSERT INTO accounts (user_id, username, created_ms, updated_ms)
  SELECT 'seed' || i, 'seeded' || i, 0, 0 FROM generate_series(1, $scores) i;
INSERT INTO scores (leaderboard_id, user_id, username, value, submitted_ms)
  SELECT '$board', 'seed' || i, 'seeded' || i, (random() * 1000000)::bigint, 0 FROM generate_series(1, $scores) i;
VACUUM ANALYZE;
SQL
  fi
}

echo "machine: $(nproc) cores, $(uname -sr); $scores scores on the board; ${secs}s a run; wrk 4 threads"
echo "| run | connections | requests/s | p50 | p90 | p99 | errors |"
echo "| --- | --- | --- | --- | --- | --- | --- |"
for kind in sqlite postgresql; do
  if [ "$kind" = sqlite ]; then db="sqlite:$sqlite_db"; else db=$postgres_db; fi
  # The service makes and migrates its database when it first starts; the commands refuse one
  # that does not exist yet.
  bench_start_replica "$db" "$kind-schema"
  bench_stop_all
  seed "$kind"
  query=$(STALLORA_BENCH_DB=$db build/bench/bench_cloud_service --benchmark_filter=LeaderboardQuery \
          --benchmark_min_time=1 2>/dev/null | awk '/^BM_LeaderboardQuery/ {print $2 " " $3}')
  echo "| $kind: the leaderboard query, top 100 of $scores (bench_cloud_service) | 1 | | $query | | | |"

  # One replica, straight to it: the service alone.
  bench_start_replica "$db" "$kind-direct"
  direct=$replica_port
  bench_register_players "http://127.0.0.1:$direct/g" 64
  bench_write_scripts
  bench_run "$kind, 1 replica direct: backups" 64 "$secs" -s "$work/backup.lua" "http://127.0.0.1:$direct"
  bench_run "$kind, 1 replica direct: leaderboard reads" 64 "$secs" -s "$work/read.lua" "http://127.0.0.1:$direct"
  bench_stop_all

  for replicas in 1 2; do
    ports=()
    for r in $(seq "$replicas"); do
      bench_start_replica "$db" "$kind-$replicas-$r"
      ports+=("$replica_port")
    done
    start_front "${ports[@]}"
    front="https://127.0.0.1:$tls_port"
    label="$kind, $replicas behind nginx (TLS)"
    bench_run "$label: backups" 64 "$secs" -s "$work/backup.lua" "$front"
    bench_run "$label: leaderboard reads" 64 "$secs" -s "$work/read.lua" "$front"
    # Scores landing all the while: every read after a change runs the query again.
    wrk -t2 -c8 -d"$((secs + 2))s" -s "$work/submit.lua" "$front" > "$work/submits.txt" &
    submits=$!
    sleep 1
    bench_run "$label: leaderboard reads while 8 clients submit scores" 56 "$secs" -s "$work/read.lua" "$front"
    wait "$submits"
    echo "|   (the submissions meanwhile) | 8 | $(awk '/Requests\/sec/ {printf "%d", $2}' "$work/submits.txt") | | | | |"
    bench_stop_all
  done
done
