#!/usr/bin/env bash
# Installs what a task needs on Debian 12: the Debian packages of the groups asked for and, for
# the game and the browser test, a few packages from the npm registry. Safe to run again; prints
# what it installs and installs nothing that is already there.
# Usage: scripts/setup.sh [GROUP...]   (no group: every group)
#   game      the native build of both editions, the picture baker and the cloud service, and
#             what scripts/run.sh calls (scripts/build.sh asks for this one)
#   test      the native tests (GoogleTest, Google Benchmark for the benchmarks' build, the
#             programs the package test calls, a session bus and a keyring for the secret store)
#   web       the browser build and its test in headless Chromium
#   postgres  a PostgreSQL server for scripts/test-postgres.sh
#   fuzz      clang with its sanitizer runtimes for scripts/fuzz.sh
#   bench     the load tools of bench/*.sh
#   shots     an X server for scripts/window-shots.sh (and python3 for readme-screenshot.py)
#   release   the release checks: mmdebstrap, lintian, appstreamcli
set -euo pipefail
cd "$(dirname "$0")/.."

GAME=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev
  libcairo2-dev libpng-dev libsodium-dev libsecret-1-dev libmp3lame-dev
  libboost-dev libpq-dev
  fonts-wqy-microhei
  # run.sh waits for the service's health with curl; npm fetches the fonts over https
  curl ca-certificates
  # the manual pages are made from the programs' --help texts
  help2man
)
TEST=(
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  # CPack's Debian generator reads the binaries' libraries with file and dpkg-shlibdeps
  file dpkg-dev
  dbus-daemon gnome-keyring
  # The cloud service's nginx front is tested with nginx itself
  nginx-light curl openssl
)
WEB=(
  # Emscripten; apt's source tools (dpkg-source unpacks .xz sources); headless Chromium;
  # the packs' font cutter (fonttools) and picture quantiser (pngquant)
  emscripten dpkg-dev xz-utils cpio chromium fonttools pngquant
)
POSTGRES=(postgresql)
FUZZ=(clang libclang-rt-14-dev)
BENCH=(libbenchmark-dev wrk nginx-light sqlite3 curl openssl)
SHOTS=(xvfb xauth mawk python3)
RELEASE=(mmdebstrap lintian appstream file dpkg-dev systemd)

groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(game test web postgres fuzz bench shots release)

packages=()
npm_packages=()
for group in "${groups[@]}"; do
  case "$group" in
    game) packages+=("${GAME[@]}"); npm_packages+=(fonts) ;;
    test) packages+=("${TEST[@]}") ;;
    web) packages+=("${WEB[@]}"); npm_packages+=(puppeteer-core) ;;
    postgres) packages+=("${POSTGRES[@]}") ;;
    fuzz) packages+=("${FUZZ[@]}") ;;
    bench) packages+=("${BENCH[@]}") ;;
    shots) packages+=("${SHOTS[@]}") ;;
    release) packages+=("${RELEASE[@]}") ;;
    *) echo "setup: unknown group \"$group\" (game test web postgres fuzz bench shots release)" >&2; exit 2 ;;
  esac
done
# npm fetches the fonts and the browser test's driver; a machine that already has Node.js from
# elsewhere keeps it.
if [ ${#npm_packages[@]} -gt 0 ] && ! command -v npm >/dev/null 2>&1; then packages+=(nodejs npm); fi

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

missing=()
for p in "${packages[@]}"; do
  [[ " ${missing[*]} " == *" $p "* ]] && continue
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing Debian packages: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "setup: Debian packages already installed (${groups[*]})"
fi

npm_install() {
  mkdir -p .deps/npm
  (cd .deps/npm && [ -f package.json ] || echo '{"private": true}' > package.json)
  (cd .deps/npm && npm install --no-audit --no-fund --loglevel=error "$@")
}

for what in "${npm_packages[@]}"; do
  case "$what" in
    fonts)
      # Fonts for numbers and labels.
      FONT_DIR=.deps/fonts
      if [ ! -f "$FONT_DIR/JotiOne-Regular.ttf" ] || [ ! -f "$FONT_DIR/PermanentMarker.ttf" ]; then
        echo "setup: installing fonts @expo-google-fonts/joti-one and @expo-google-fonts/permanent-marker"
        npm_install @expo-google-fonts/joti-one @expo-google-fonts/permanent-marker
        mkdir -p "$FONT_DIR"
        cp "$(find .deps/npm/node_modules/@expo-google-fonts/joti-one -name 'JotiOne_400Regular.ttf' | head -n1)" "$FONT_DIR/JotiOne-Regular.ttf"
        cp "$(find .deps/npm/node_modules/@expo-google-fonts/permanent-marker -name 'PermanentMarker_400Regular.ttf' | head -n1)" "$FONT_DIR/PermanentMarker.ttf"
      else
        echo "setup: fonts already installed"
      fi
      ;;
    puppeteer-core)
      # The browser test drives Debian's Chromium with puppeteer-core.
      if [ ! -d .deps/npm/node_modules/puppeteer-core ]; then
        echo "setup: installing puppeteer-core"
        npm_install puppeteer-core@24
      else
        echo "setup: puppeteer-core already installed"
      fi
      ;;
  esac
done
