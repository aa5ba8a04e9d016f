# A throwaway PostgreSQL server for one run of the tests or benchmarks, sourced by
# scripts/test-postgres.sh and bench/cloud_scale.sh:
#   source scripts/private-postgres.sh
#   private_postgres_start      # sets PRIVATE_POSTGRES_URL and PRIVATE_POSTGRES_BIN, exports PGPASSFILE
#   ...                         # psql "$PRIVATE_POSTGRES_URL", stallora-cloud --db "$PRIVATE_POSTGRES_URL"
#   private_postgres_stop       # also safe when nothing started; call it from an EXIT trap
# The server lives in a temporary folder, listens on a free port of 127.0.0.1 only, and signs its
# one user in with a password made for the run, which only a password file holds (never a command
# line). initdb refuses to run as root: as root, the server runs as the postgres user.

PRIVATE_POSTGRES_DIR=
PRIVATE_POSTGRES_SECRETS=
PRIVATE_POSTGRES_AS=()

private_postgres_start() {
  PRIVATE_POSTGRES_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n1)
  if [ -z "$PRIVATE_POSTGRES_BIN" ] || [ ! -x "$PRIVATE_POSTGRES_BIN/initdb" ]; then
    echo "private-postgres: no PostgreSQL server installed (scripts/setup.sh postgres installs it)" >&2
    return 1
  fi
  PRIVATE_POSTGRES_DIR=$(mktemp -d /tmp/stallora-postgres.XXXXXX)
  PRIVATE_POSTGRES_SECRETS=$(mktemp -d /tmp/stallora-postgres-client.XXXXXX)
  local work=$PRIVATE_POSTGRES_DIR data=$PRIVATE_POSTGRES_DIR/data
  if [ "$(id -u)" = 0 ]; then
    chown postgres: "$work"
    PRIVATE_POSTGRES_AS=(runuser -u postgres --)
  fi
  local password
  password=$(head -c 24 /dev/urandom | base64 | tr -d '/+=')
  (umask 077; printf '%s\n' "$password" > "$work/password")
  if [ "$(id -u)" = 0 ]; then chown postgres: "$work/password"; fi
  if ! "${PRIVATE_POSTGRES_AS[@]}" "$PRIVATE_POSTGRES_BIN/initdb" -D "$data" -U stallora \
      --pwfile="$work/password" --auth=scram-sha-256 -E UTF8 --no-locale >"$work/initdb.log" 2>&1; then
    cat "$work/initdb.log" >&2
    return 1
  fi
  rm -f "$work/password"

  # A free port: a few tried at random until one binds.
  local port="" candidate
  for _ in 1 2 3 4 5 6 7 8; do
    candidate=$((20000 + RANDOM % 40000))
    if "${PRIVATE_POSTGRES_AS[@]}" "$PRIVATE_POSTGRES_BIN/pg_ctl" -D "$data" -l "$work/server.log" -w -t 60 \
        start -o "-c listen_addresses=127.0.0.1 -p $candidate -k $work -c max_connections=300 ${PRIVATE_POSTGRES_OPTIONS:-}" \
        >/dev/null; then
      port=$candidate
      break
    fi
  done
  if [ -z "$port" ]; then
    echo "private-postgres: the server did not start" >&2
    cat "$work/server.log" >&2 || true
    return 1
  fi
  (umask 077; printf '127.0.0.1:%s:*:stallora:%s\n' "$port" "$password" > "$PRIVATE_POSTGRES_SECRETS/pgpass")
  export PGPASSFILE=$PRIVATE_POSTGRES_SECRETS/pgpass
  PRIVATE_POSTGRES_URL="postgresql://stallora@127.0.0.1:$port/postgres"
  echo "private-postgres: PostgreSQL $("$PRIVATE_POSTGRES_BIN/postgres" --version | awk '{print $3}') on 127.0.0.1:$port"
}

private_postgres_stop() {
  if [ -n "$PRIVATE_POSTGRES_DIR" ] && [ -f "$PRIVATE_POSTGRES_DIR/data/postmaster.pid" ]; then
    "${PRIVATE_POSTGRES_AS[@]}" "$PRIVATE_POSTGRES_BIN/pg_ctl" -D "$PRIVATE_POSTGRES_DIR/data" -m fast -w stop \
      >/dev/null 2>&1 || true
  fi
  [ -z "$PRIVATE_POSTGRES_DIR" ] || rm -rf "$PRIVATE_POSTGRES_DIR"
  [ -z "$PRIVATE_POSTGRES_SECRETS" ] || rm -rf "$PRIVATE_POSTGRES_SECRETS"
  PRIVATE_POSTGRES_DIR=
  PRIVATE_POSTGRES_SECRETS=
}
