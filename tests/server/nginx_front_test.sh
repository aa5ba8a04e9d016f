#!/usr/bin/env bash
# The recommended front (server/deploy/nginx-stallora-cloud.conf) run by nginx itself, in front
# of a real stallora-cloud: a request that carries a session token, a password, a user id and the
# access key leaves only its method, path and status in nginx's logs, and nothing in Debian's
# default access log. Usage: nginx_front_test.sh SOURCE_DIR STALLORA_CLOUD. Exit 77: no nginx.
set -euo pipefail
source_dir=$1
cloud=$2
command -v nginx >/dev/null || { echo "nginx is not installed (scripts/setup.sh test)"; exit 77; }

tmp=$(mktemp -d)
cloud_pid=
nginx_started=
cleanup() {
  [ -n "$nginx_started" ] && nginx -p "$tmp" -c "$tmp/nginx.conf" -s stop 2>/dev/null || true
  [ -n "$cloud_pid" ] && kill "$cloud_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$tmp"
}
trap cleanup EXIT

access=ACCESSKEY0123456789abcdef0123456789abcd
secret=SECRETKEY0123456789abcdef0123456789abcd
printf '{"cloud": {"url": "http://127.0.0.1:8787/g", "accessKey": "%s", "secretKey": "%s"}, "leaderboardId": "board"}\n' \
  "$access" "$secret" > "$tmp/stallora.json"
"$cloud" --config "$tmp/stallora.json" --db "$tmp/cloud.db" --port 0 > "$tmp/cloud.out" 2>&1 &
cloud_pid=$!
port=
for _ in $(seq 100); do
  port=$(sed -n 's|.*serving http://127.0.0.1:\([0-9]*\)/g.*|\1|p' "$tmp/cloud.out")
  [ -n "$port" ] && break
  sleep 0.05
done
[ -n "$port" ] || { echo "stallora-cloud did not start:"; cat "$tmp/cloud.out"; exit 1; }

openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=cloud.example.com \
  -keyout "$tmp/key.pem" -out "$tmp/cert.pem" 2>/dev/null
mkdir -p "$tmp/logs"

# The front as shipped, on loopback ports of its own, before this one replica.
start_nginx() {
  https=$((20000 + RANDOM % 20000))
  http=$((https + 1))
  sed -e "s|listen 443 ssl http2;|listen 127.0.0.1:$https ssl http2;|" \
      -e "s|listen 80;|listen 127.0.0.1:$http;|" \
      -e '/listen \[::\]/d' \
      -e "s|server 127.0.0.1:8787 |server 127.0.0.1:$port |" \
      -e '/server 127.0.0.1:8788 /d' \
      -e "s|/etc/letsencrypt/live/cloud.example.com/fullchain.pem|$tmp/cert.pem|" \
      -e "s|/etc/letsencrypt/live/cloud.example.com/privkey.pem|$tmp/key.pem|" \
      -e "s|/var/log/nginx/|$tmp/logs/|" \
      "$source_dir/server/deploy/nginx-stallora-cloud.conf" > "$tmp/front.conf"
  # Debian's nginx.conf in short: its default access_log in the http block, then conf.d.
  {
    [ "$(id -u)" = 0 ] && echo "user root;"
    echo "pid $tmp/nginx.pid; error_log $tmp/logs/error.log;"
    echo "events {}"
    echo "http {"
    echo "  access_log $tmp/logs/access.log;"
    for t in client_body proxy fastcgi uwsgi scgi; do echo "  ${t}_temp_path $tmp/$t;"; done
    echo "  include $tmp/front.conf;"
    echo "}"
  } > "$tmp/nginx.conf"
  nginx -p "$tmp" -c "$tmp/nginx.conf" -t -q
  nginx -p "$tmp" -c "$tmp/nginx.conf"
}
for _ in 1 2 3 4 5; do
  if start_nginx 2>"$tmp/nginx.err"; then nginx_started=1; break; fi
done
[ -n "$nginx_started" ] || { echo "nginx did not start:"; cat "$tmp/nginx.err"; exit 1; }

base="https://127.0.0.1:$https"
call() { curl -sk -o /dev/null -w '%{http_code}\n' -u "$access:$secret" "$@"; }
statuses=$(
  call "$base/g/get.php?auth_token=TOKENSECRET42&mode=getProfile&userId=USERIDSECRET42"
  call -X PUT -H 'Content-Type: application/x-www-form-urlencoded' \
    "$base/g/set_v4.php?auth_token=TOKENSECRET42&password=PASSWORDSECRET42&email=a%40b.hk&mode=updateProfile"
  call -X POST -d 'login=USERIDSECRET42' "$base/g/get.php?mode=login"
  call "http://127.0.0.1:$http/g/get.php?auth_token=TOKENSECRET42&userId=USERIDSECRET42"
)
echo "answered: $(echo $statuses)"

log="$tmp/logs/stallora-cloud.access.log"
fail=0
touch "$log"
lines=$(wc -l < "$log")
[ "$lines" -eq 4 ] || { echo "FAIL: $lines lines in the front's access log, not 4"; fail=1; }
grep -q ' GET /g/get.php 403 ' "$log" || { echo "FAIL: no 'GET /g/get.php 403' line"; fail=1; }
grep -q ' PUT /g/set_v4.php 403 ' "$log" || { echo "FAIL: no 'PUT /g/set_v4.php 403' line"; fail=1; }
grep -q ' POST /g/get.php 401 ' "$log" || { echo "FAIL: no 'POST /g/get.php 401' line"; fail=1; }
grep -q ' GET /g/get.php 308 ' "$log" || { echo "FAIL: no 'GET /g/get.php 308' line for the redirect"; fail=1; }
for f in "$tmp"/logs/*; do
  if grep -E -q "SECRET|ACCESSKEY|mode=|\?" "$f"; then
    echo "FAIL: $(basename "$f") carries a parameter or a key:"; grep -E "SECRET|ACCESSKEY|mode=|\?" "$f"; fail=1
  fi
done
if [ -s "$tmp/logs/access.log" ]; then echo "FAIL: Debian's default access log got lines:"; cat "$tmp/logs/access.log"; fail=1; fi
echo "--- the front's access log"; cat "$log"
exit $fail
