#!/usr/bin/env bash
# The README's test command on a fresh machine: a minimal Debian 12 system made with mmdebstrap
# (its required packages, apt, and git to clone with), the repository cloned inside, and
# scripts/test.sh run there as root, from the clone, with nothing else installed beforehand.
# Whatever the suite calls that scripts/setup.sh does not install fails here. Needs root (or sudo)
# and the machine's apt sources; it builds everything from nothing, so it takes long (some
# twenty minutes on six cores). A release check, not part of the suite.
# Usage: scripts/check-fresh-clone.sh [REF]   (default HEAD; the committed tree, not the work tree)
# The run's parallelism is the machine's (nproc); `taskset -c 0-5 scripts/check-fresh-clone.sh`
# keeps it to six cores.
set -euo pipefail
cd "$(dirname "$0")/.."
ref=${1:-HEAD}
scripts/setup.sh release >/dev/null
source scripts/fresh-root.sh

work=$(mktemp -d /var/tmp/stallora-fresh.XXXXXX)
trap 'fresh_root_remove "$work/root"; rm -rf "$work"' EXIT

git bundle create "$work/repo.bundle" "$ref" 2>/dev/null
echo "fresh clone of $(git rev-parse --short "$ref"): $(git log -1 --format=%s "$ref")"
fresh_root_make "$work/root" git
$FRESH_ROOT_SUDO cp "$work/repo.bundle" "$work/root/tmp/repo.bundle"
# A branch's bundle has no HEAD of its own: the clone checks the branch out by name.
branch=""
[ "$ref" = HEAD ] || branch=$ref
fresh_root_run "$work/root" bash -c 'set -e; cd /root; git clone -q ${1:+-b "$1"} /tmp/repo.bundle stallora
  cd stallora; scripts/test.sh' sh "$branch"
echo "fresh clone: scripts/test.sh passed on a fresh Debian 12 system"
