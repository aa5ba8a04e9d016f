#!/usr/bin/env bash
# The README's test command on a fresh machine: a minimal Debian 12 system made with mmdebstrap
# (its required packages, apt, and git to clone with), the repository cloned inside, and
# scripts/test.sh run there as root, from the clone, with nothing else installed beforehand.
# Whatever the suite calls that scripts/setup.sh does not install fails here. Needs root (or sudo)
# and the machine's apt sources; it builds everything from nothing, so it takes long (an hour
# and more). A release check, not part of the suite.
# Usage: scripts/check-fresh-clone.sh [REF]   (default HEAD; the committed tree, not the work tree)
# The run's parallelism is the machine's (nproc); `taskset -c 0-5 scripts/check-fresh-clone.sh`
# keeps it to six cores.
set -euo pipefail
cd "$(dirname "$0")/.."
ref=${1:-HEAD}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
command -v mmdebstrap >/dev/null || $sudo apt-get install -y mmdebstrap

work=$(mktemp -d /var/tmp/stallora-fresh.XXXXXX)
root=$work/root
unmount() {
  for m in dev sys proc; do
    mountpoint -q "$root/$m" 2>/dev/null && $sudo umount -R "$root/$m"
  done
  return 0
}
trap 'unmount; $sudo rm -rf "$work"' EXIT

git bundle create "$work/repo.bundle" "$ref" 2>/dev/null
echo "fresh clone of $(git rev-parse --short "$ref"): $(git log -1 --format=%s "$ref")"

# The machine's own apt sources, so that the fresh system comes from where this one does.
sources=()
[ -s /etc/apt/sources.list ] && sources+=(/etc/apt/sources.list)
for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] && sources+=("$file")
done
$sudo mmdebstrap --variant=apt --mode=root --include=git bookworm "$root" "${sources[@]}"

# What the machine itself trusts for https goes in too (update-ca-certificates takes it in once
# set-up installs ca-certificates), and its name server; services that packages install are
# not started inside (as in any chroot), so nothing outlives the check.
$sudo mkdir -p "$root/usr/local/share/ca-certificates"
for crt in /usr/local/share/ca-certificates/*.crt; do
  [ -f "$crt" ] && $sudo cp "$crt" "$root/usr/local/share/ca-certificates/"
done
$sudo cp /etc/resolv.conf "$root/etc/resolv.conf"
printf '#!/bin/sh\nexit 101\n' | $sudo tee "$root/usr/sbin/policy-rc.d" >/dev/null
$sudo chmod 755 "$root/usr/sbin/policy-rc.d"
$sudo cp "$work/repo.bundle" "$root/tmp/repo.bundle"

$sudo mount -t proc proc "$root/proc"
$sudo mount -t sysfs sys "$root/sys"
$sudo mount --rbind /dev "$root/dev"
$sudo mount --make-rslave "$root/dev"

# A login's environment, nothing of this shell's.
$sudo chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c 'set -e; cd /root; git clone -q /tmp/repo.bundle stallora; cd stallora; scripts/test.sh'
echo "fresh clone: scripts/test.sh passed on a fresh Debian 12 system"
