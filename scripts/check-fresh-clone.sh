#!/usr/bin/env bash
# The README's two commands on a fresh machine: a minimal Debian 12 system made with mmdebstrap
# (its required packages, apt, and git to clone with), the repository cloned inside, and there, as
# root, from the clone, with nothing else installed beforehand:
#   scripts/run.sh --headless --run-ms 3000   must install only the game's group (no test, browser
#                                             or PostgreSQL package) and play;
#   scripts/test.sh                           must pass: whatever the suite calls that
#                                             scripts/setup.sh does not install fails here;
#   scripts/test.sh again                     must install nothing and compile nothing.
# Needs root (or sudo) and the machine's apt sources; it builds everything from nothing, so it
# takes long (some half an hour on six cores). A release check, not part of the suite.
# Usage: scripts/check-fresh-clone.sh [REF]   (default HEAD; the committed tree, not the work tree)
# The run's parallelism is the machine's (nproc); `taskset -c 0-5 scripts/check-fresh-clone.sh`
# keeps it to six cores. It needs some 8 GB of disk in /var/tmp, or of memory (below).
set -euo pipefail
cd "$(dirname "$0")/.."
ref=${1:-HEAD}
scripts/setup.sh release >/dev/null
source scripts/fresh-root.sh

work=$(mktemp -d /var/tmp/stallora-fresh.XXXXXX)
# STALLORA_FRESH_RAM=14G keeps the system (some 8 GB at its largest) in memory instead of on a
# disk that others share.
if [ -n "${STALLORA_FRESH_RAM:-}" ]; then $FRESH_ROOT_SUDO mount -t tmpfs -o "size=$STALLORA_FRESH_RAM" tmpfs "$work"; fi
trap 'fresh_root_remove "$work/root"; if mountpoint -q "$work"; then $FRESH_ROOT_SUDO umount "$work"; fi; rm -rf "$work"' EXIT

git bundle create "$work/repo.bundle" "$ref" 2>/dev/null
echo "fresh clone of $(git rev-parse --short "$ref"): $(git log -1 --format=%s "$ref")"
fresh_root_make "$work/root" git
$FRESH_ROOT_SUDO cp "$work/repo.bundle" "$work/root/tmp/repo.bundle"
# A branch's bundle has no HEAD of its own: the clone checks the branch out by name.
branch=""
[ "$ref" = HEAD ] || branch=$ref
cat >"$work/inside.sh" <<'INSIDE'
set -eu
cd /root
git clone -q ${1:+-b "$1"} /tmp/repo.bundle stallora
cd stallora
echo "fresh clone: scripts/run.sh --headless --run-ms 3000"
scripts/run.sh --headless --run-ms 3000
for package in libgtest-dev emscripten chromium postgresql; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    echo "fresh clone: scripts/run.sh installed $package"; exit 1
  fi
done
echo "fresh clone: scripts/test.sh"
scripts/test.sh
echo "fresh clone: scripts/test.sh again"
scripts/test.sh >/tmp/again.log 2>&1 || { cat /tmp/again.log; exit 1; }
if grep -E "installing|Building C|Linking C" /tmp/again.log; then
  echo "fresh clone: the second run installed or compiled"; exit 1
fi
tail -n 3 /tmp/again.log
INSIDE
$FRESH_ROOT_SUDO cp "$work/inside.sh" "$work/root/tmp/inside.sh"
fresh_root_run "$work/root" bash /tmp/inside.sh "$branch"
echo "fresh clone: run.sh installed only the game's group; scripts/test.sh passed, and again installing and compiling nothing"
