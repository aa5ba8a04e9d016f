#!/usr/bin/env bash
# Runs the cloud service's tests against PostgreSQL: starts a private server (initdb, pg_ctl) in
# a temporary folder on a free loopback port, runs the whole server suite and the two-replica test
# against it (ctest -L postgresql), and stops and removes the server again, also when a test
# fails or the run is interrupted. Usage: scripts/test-postgres.sh [BUILD_DIR] (default build/,
# built first by scripts/build.sh when missing). Extra ctest options go in CTEST_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}

if [ ! -f "$BUILD/build.ninja" ]; then scripts/build.sh; fi
cmake --build "$BUILD" --parallel "${STALLORA_JOBS:-$(nproc)}" --target server_tests stallora-cloud

PG_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
if [ -z "$PG_BIN" ] || [ ! -x "$PG_BIN/initdb" ]; then
  echo "test-postgres: no PostgreSQL server installed (scripts/setup.sh installs it)" >&2
  exit 1
fi

# initdb refuses to run as root: the server then runs as the postgres user, in a folder it owns.
AS=()
WORK=$(mktemp -d /tmp/stallora-postgres.XXXXXX)
SECRETS=$(mktemp -d /tmp/stallora-postgres-client.XXXXXX)
if [ "$(id -u)" = 0 ]; then
  chown postgres: "$WORK"
  AS=(runuser -u postgres --)
fi
DATA=$WORK/data

stop() {
  if [ -f "$DATA/postmaster.pid" ]; then
    "${AS[@]}" "$PG_BIN/pg_ctl" -D "$DATA" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$WORK" "$SECRETS"
}
CHILD=
trap stop EXIT
trap '[ -n "$CHILD" ] && kill "$CHILD" 2>/dev/null; exit 130' INT TERM

# A password of this run only, given to the tests through a password file, never on a command line.
PASSWORD=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
(umask 077; printf '%s\n' "$PASSWORD" > "$WORK/password")
if [ "$(id -u)" = 0 ]; then chown postgres: "$WORK/password"; fi
"${AS[@]}" "$PG_BIN/initdb" -D "$DATA" -U stallora --pwfile="$WORK/password" --auth=scram-sha-256 \
  -E UTF8 --no-locale >"$WORK/initdb.log" 2>&1 || { cat "$WORK/initdb.log" >&2; exit 1; }
rm -f "$WORK/password"

# A free port: try a few at random until one binds.
PORT=
for _ in 1 2 3 4 5 6 7 8; do
  candidate=$((20000 + RANDOM % 40000))
  if "${AS[@]}" "$PG_BIN/pg_ctl" -D "$DATA" -l "$WORK/server.log" -w -t 60 start -o \
      "-c listen_addresses=127.0.0.1 -p $candidate -k $WORK -c max_connections=300" >/dev/null; then
    PORT=$candidate
    break
  fi
done
if [ -z "$PORT" ]; then
  echo "test-postgres: the server did not start" >&2
  cat "$WORK/server.log" >&2 || true
  exit 1
fi

(umask 077; printf '127.0.0.1:%s:*:stallora:%s\n' "$PORT" "$PASSWORD" > "$SECRETS/pgpass")
export PGPASSFILE=$SECRETS/pgpass
export STALLORA_TEST_POSTGRES="postgresql://stallora@127.0.0.1:$PORT/postgres"
echo "test-postgres: PostgreSQL $("$PG_BIN/postgres" --version | awk '{print $3}') on 127.0.0.1:$PORT"

# In the background, so an interrupt reaches the trap above at once, not after the tests.
# shellcheck disable=SC2086
ctest --test-dir "$BUILD" -L postgresql --output-on-failure --parallel 2 --timeout 600 ${CTEST_ARGS:-} &
CHILD=$!
wait "$CHILD"
