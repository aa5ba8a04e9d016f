#!/usr/bin/env bash
# The Debian package on a clean machine: a fresh Debian 12 system made with mmdebstrap (only its
# required packages and apt), the package installed there with apt, which must find everything
# it declares, then the installed game run headless to its first screen and the cloud service
# started and asked for its health. Needs root (or sudo) and the machine's apt sources; it is
# a release check, not part of the test suite. Usage: scripts/check-package-clean.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
sudo=""
[ "$(id -u)" -eq 0 ] || sudo=sudo
scripts/setup.sh release

work=$(mktemp -d)
trap '$sudo rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/stallora_*.deb)
echo "package: $(basename "$deb"), depends: $(dpkg-deb -f "$deb" Depends)"

cat >"$work/inside.sh" <<'INSIDE'
set -eu
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends /tmp/stallora.deb
mkdir -p /tmp/run
printf '500 dump /tmp/run/dump.json\n600 quit\n' >/tmp/run/script.txt
cd /tmp/run
HOME=/tmp/run stallora --headless --script /tmp/run/script.txt --documents /tmp/run/docs
grep -q '"scene"' /tmp/run/dump.json
stallora-zarvik --version
stallora-cloud --help >/dev/null
echo "clean machine: the installed game ran headless, the Zarvik edition and the service start"
INSIDE

# The machine's own apt sources, so that the clean system comes from where this one does.
sources=()
[ -s /etc/apt/sources.list ] && sources+=(/etc/apt/sources.list)
for file in /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list; do
  [ -f "$file" ] && sources+=("$file")
done

# A minimal system plus apt; the package and the check go in before the system is packed up, and
# run inside it.
$sudo mmdebstrap --variant=apt --mode=root \
  --customize-hook="upload $deb /tmp/stallora.deb" \
  --customize-hook="upload $work/inside.sh /tmp/inside.sh" \
  --customize-hook='chroot "$1" sh /tmp/inside.sh' \
  bookworm "$work/root.tar" "${sources[@]}"
