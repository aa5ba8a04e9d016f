#!/usr/bin/env bash
# Runs the cloud service's tests against PostgreSQL: starts a private server (initdb, pg_ctl) in
# a temporary folder on a free loopback port, runs the whole server suite and the two-replica test
# against it (ctest -L postgresql), and stops and removes the server again, also when a test
# fails or the run is interrupted. Usage: scripts/test-postgres.sh [BUILD_DIR] (default build/,
# built first by scripts/build.sh when missing). Extra ctest options go in CTEST_ARGS.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build}
scripts/setup.sh game test postgres >/dev/null

if [ ! -f "$BUILD/build.ninja" ]; then scripts/build.sh; fi
cmake --build "$BUILD" --parallel "${STALLORA_JOBS:-$(nproc)}" --target server_tests stallora-cloud

source scripts/private-postgres.sh
CHILD=
trap private_postgres_stop EXIT
trap '[ -n "$CHILD" ] && kill "$CHILD" 2>/dev/null; exit 130' INT TERM
private_postgres_start
export STALLORA_TEST_POSTGRES=$PRIVATE_POSTGRES_URL

# In the background, so an interrupt reaches the trap above at once, not after the tests.
# shellcheck disable=SC2086
ctest --test-dir "$BUILD" -L postgresql --output-on-failure --parallel 2 --timeout 600 ${CTEST_ARGS:-} &
CHILD=$!
wait "$CHILD"
