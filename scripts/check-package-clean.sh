#!/usr/bin/env bash
# The release check of the Debian package. Read as Debian's tools read it: lintian reports
# nothing, the AppStream metainfo validates, the service's unit rates "OK" or better with
# systemd-analyze security, and the package is at most 40 MB. Then on a fresh minimal Debian 12
# system made with mmdebstrap: apt installs it (and must find everything it declares), the
# service's configuration is made with a key of its own (mode 0640, the service's group), the
# installed service starts by its own default configuration, both installed editions play headless
# against it through the first start (one making an account) to the main menu, and the package is
# removed, leaving only the service's configuration and database, and purged, leaving nothing.
# Needs root (or sudo) and the machine's apt sources; CI runs it after the suite.
# Usage: scripts/check-package-clean.sh [BUILD_DIR]   (about a minute)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
scripts/setup.sh release >/dev/null
source scripts/fresh-root.sh

work=$(mktemp -d /var/tmp/stallora-package.XXXXXX)
trap 'fresh_root_remove "$work/root"; rm -rf "$work"' EXIT
cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/stallora_*.deb)
size=$(stat -c %s "$deb")
echo "package: $(basename "$deb"), $size bytes, depends: $(dpkg-deb -f "$deb" Depends)"
[ "$size" -le 40000000 ] || { echo "the package is over 40 MB"; exit 1; }

echo "lintian:"
lintian --allow-root "$deb" >"$work/lintian.txt" 2>&1 || true
if [ -s "$work/lintian.txt" ]; then cat "$work/lintian.txt"; echo "lintian reports the package"; exit 1; fi
echo "  (nothing)"
dpkg-deb -x "$deb" "$work/unpacked"
appstreamcli validate --no-net "$work"/unpacked/usr/share/metainfo/*.metainfo.xml
security=$(systemd-analyze security --offline=true \
  "$work/unpacked/usr/lib/systemd/system/stallora-cloud.service" 2>&1 | grep "Overall exposure level")
echo "$security"
grep -Eq ' (PERFECT|SAFE|OK) ' <<<"$security" || { echo "the unit rates worse than OK"; exit 1; }

cat >"$work/install.sh" <<'INSIDE'
set -eu
export DEBIAN_FRONTEND=noninteractive
apt-get update -q >/dev/null
# What the package needs first, so that what remains after purge can be compared with this.
apt-get install -y -q --no-install-recommends $(dpkg-deb -f /tmp/stallora.deb Depends | sed 's/([^)]*)//g; s/,/ /g') >/dev/null
INSIDE

cat >"$work/inside.sh" <<'INSIDE'
set -eu
export DEBIAN_FRONTEND=noninteractive
fail() { echo "clean machine: $*"; exit 1; }
# Every path of the system but the kernel's, the package manager's own records and scratch space.
snapshot() {
  find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /run -o -path /tmp -o -path /root \
    -o -path /var/cache -o -path /var/log -o -path /var/lib/dpkg -o -path /var/lib/apt \) -prune -o -print |
    grep -Ev '^/etc/(passwd|group|shadow|gshadow)-$' | sort >"$1"
  cat /etc/passwd /etc/group /etc/shadow /etc/gshadow >"$1.accounts"
}
snapshot /tmp/before
apt-get install -y -q --no-install-recommends /tmp/stallora.deb >/tmp/apt.log || { cat /tmp/apt.log; exit 1; }

conf=/etc/stallora-cloud/stallora-cloud.json
[ "$(stat -c '%a %U %G' "$conf")" = "640 root stallora-cloud" ] || fail "$conf is $(stat -c '%a %U %G' "$conf")"
token_key() { grep -o '"tokenKey" *: *"[^"]*"' "$1" | sed 's/.*"\([^"]*\)"$/\1/' || true; }
key=$(token_key "$conf")
shipped=$(token_key /usr/share/stallora/stallora.json)
echo "$key" | grep -Eqx '[0-9a-f]{64}' || fail "the service's key is \"$key\""
[ "$key" != "$shipped" ] || fail "the service's key is the shipped one"
# A second install keeps the configuration as it is.
dpkg -i /tmp/stallora.deb >/dev/null
[ "$(token_key "$conf")" = "$key" ] || fail "reinstalling made a new key"

# The installed service with no option at all, as its unit starts it.
mkdir -p /tmp/run
stallora-cloud >/tmp/run/service.log 2>&1 &
service=$!
trap 'kill "$service" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  (exec 3<>/dev/tcp/127.0.0.1/8787) 2>/dev/null && break
  sleep 0.1
done
grep -q "serving http://127.0.0.1:8787/g with database /var/lib/stallora-cloud/cloud.db" /tmp/run/service.log ||
  { cat /tmp/run/service.log; fail "the service did not start by its own configuration"; }
[ "$(stat -c %U /var/lib/stallora-cloud/cloud.db)" = stallora-cloud ] || fail "the database is not the service's"

# The installed games, as a player starts them the first time: English, Facebook declined; the
# standard edition leaves the account screen for the main menu, the Zarvik edition makes an
# account with an e-mail address there first (the installed game's keys open the service).
road() {  # road EDITION NAME SCRIPT-LINES
  printf '4600 tap 0 70\n4800 facebook cancel\n%b12000 dump /tmp/run/%s.json\n12100 quit\n' "$3" "$2" >"/tmp/run/$2.txt"
  (cd /tmp/run && HOME="/tmp/run/home-$2" "$1" --headless --script "/tmp/run/$2.txt" --documents "/tmp/run/docs-$2") \
    >"/tmp/run/$2.log" 2>&1 || { cat "/tmp/run/$2.log"; fail "$1 failed"; }
  grep -q '"scene": "mainmenu"' "/tmp/run/$2.json" || { cat "/tmp/run/$2.log"; fail "$1 is not at the main menu"; }
  if grep -q "cannot be reached" "/tmp/run/$2.log"; then cat "/tmp/run/$2.log"; fail "$1 did not reach the service"; fi
}
road stallora standard '6500 tap 218 -138\n'
road stallora-zarvik zarvik '6500 tap -40 -86\n6510 text fan@stall.example\n6600 tap -40 -46\n6610 text comb123\n6700 tap 112 -46\n8100 alert 1\n9800 tap 218 -138\n'
# An administrator's commands, as root and with no option, work on the service's own database.
stallora-cloud discount add wok5 20 2026-06-01 2026-06-30 >/dev/null
stallora-cloud discount list | grep -q wok5 || fail "the discount did not stay"
stallora-cloud leaderboard show >/dev/null
[ ! -e /root/.local/share/stallora ] || fail "the administration commands made a database of their own"
[ -z "$(find /var/lib/stallora-cloud ! -user stallora-cloud)" ] || fail "root's command left files the service cannot use"
kill "$service"
wait "$service" || true
# The request log, whole once the service has stopped: the game's calls reached it with its keys.
for call in "registerUser 200" "login 200" "updateProfile 200"; do
  grep -q "$call" /tmp/run/service.log || { cat /tmp/run/service.log /tmp/run/zarvik.log; fail "the service saw no $call"; }
done
echo "clean machine: the service started by its own configuration; both editions reached the main menu against it"

dpkg -r stallora >/dev/null
snapshot /tmp/removed
left=$(comm -13 /tmp/before /tmp/removed | grep -Ev '^(/etc/stallora-cloud(/stallora-cloud\.json)?|/var/lib/stallora-cloud(/.*)?)$' || true)
[ -z "$left" ] || fail "remove left $left"
[ -f "$conf" ] || fail "remove took the configuration"
dpkg -P stallora >/dev/null
snapshot /tmp/purged
cmp -s /tmp/before /tmp/purged || fail "purge left $(comm -13 /tmp/before /tmp/purged | tr '\n' ' ')"
cmp -s /tmp/before.accounts /tmp/purged.accounts || fail "purge left the service's user"
echo "clean machine: remove left only the service's configuration and database, purge left nothing"
INSIDE

fresh_root_make "$work/root"
$FRESH_ROOT_SUDO cp "$deb" "$work/root/tmp/stallora.deb"
$FRESH_ROOT_SUDO cp "$work/install.sh" "$work/inside.sh" "$work/root/tmp/"
fresh_root_run "$work/root" sh /tmp/install.sh
# Offline from here: the service listens on the configuration's 127.0.0.1:8787, which meets
# nothing else of this machine.
fresh_root_run_offline "$work/root" bash /tmp/inside.sh
