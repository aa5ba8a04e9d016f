#!/usr/bin/env bash
# Sets up and builds, starts the local cloud service on 127.0.0.1, then the game.
# Usage: scripts/run.sh [--zarvik] [game options...]   (the cloud service stops with the game)
set -euo pipefail
cd "$(dirname "$0")/.."
game=stallora
if [ "${1:-}" = "--zarvik" ]; then game=stallora-zarvik; shift; fi
scripts/build.sh

data="${XDG_DATA_HOME:-$HOME/.local/share}/stallora"
mkdir -p "$data/documents"
# The development key that signs the Facebook stand-in's tokens is the service's alone.
chmod 600 config/stallora-cloud.json
build/server/stallora-cloud --config config/stallora.json --service-config config/stallora-cloud.json \
  --facebook-stand-in --db "$data/cloud.db" &
cloud_pid=$!
trap 'kill "$cloud_pid" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  curl -fsS http://127.0.0.1:8787/health >/dev/null 2>&1 && break
  sleep 0.1
done
build/$game --config config/stallora.json --documents "$data/documents" "$@"
