#!/usr/bin/env bash
# Installs everything the build, the tests and the game need on Debian 12: the Debian packages
# and the two fonts from the npm registry. Safe to run again; prints what it installs.
set -euo pipefail
cd "$(dirname "$0")/.."

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  # programs the build and the tests call: CPack's Debian generator reads the binaries' libraries
  # with file and dpkg-shlibdeps, npm and curl speak https, dpkg-source unpacks .xz sources
  file dpkg-dev ca-certificates xz-utils
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libcurl4-openssl-dev libsqlite3-dev sqlite3
  libgtest-dev libgmock-dev libbenchmark-dev
  libcairo2-dev libpng-dev libcpp-httplib-dev libsodium-dev libsecret-1-dev libmp3lame-dev
  libboost-dev libpq-dev postgresql
  fonts-wqy-microhei xvfb xauth wrk nginx-light curl
  dbus-daemon gnome-keyring
  # the fuzzers: Debian's clang with its sanitizer runtimes
  clang libclang-rt-14-dev
  # the browser build and its test: Emscripten, apt's source tools, headless Chromium
  emscripten cpio chromium
)
# npm fetches the fonts; a machine that already has Node.js from elsewhere keeps it.
command -v npm >/dev/null 2>&1 || PACKAGES+=(nodejs npm)

SUDO=""
if [ "$(id -u)" != 0 ]; then SUDO=sudo; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing Debian packages: ${missing[*]}"
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
else
  echo "setup: Debian packages already installed"
fi

# Fonts for numbers and labels, from the npm registry.
FONT_DIR=.deps/fonts
if [ ! -f "$FONT_DIR/JotiOne-Regular.ttf" ] || [ ! -f "$FONT_DIR/PermanentMarker.ttf" ]; then
  echo "setup: installing fonts @expo-google-fonts/joti-one and @expo-google-fonts/permanent-marker"
  mkdir -p .deps/npm "$FONT_DIR"
  (cd .deps/npm && [ -f package.json ] || echo '{"private": true}' > package.json)
  (cd .deps/npm && npm install --no-audit --no-fund --loglevel=error \
      @expo-google-fonts/joti-one @expo-google-fonts/permanent-marker)
  cp "$(find .deps/npm/node_modules/@expo-google-fonts/joti-one -name 'JotiOne_400Regular.ttf' | head -n1)" "$FONT_DIR/JotiOne-Regular.ttf"
  cp "$(find .deps/npm/node_modules/@expo-google-fonts/permanent-marker -name 'PermanentMarker_400Regular.ttf' | head -n1)" "$FONT_DIR/PermanentMarker.ttf"
else
  echo "setup: fonts already installed"
fi

# The browser test drives Debian's Chromium with puppeteer-core, from the npm registry.
if [ ! -d .deps/npm/node_modules/puppeteer-core ]; then
  echo "setup: installing puppeteer-core"
  mkdir -p .deps/npm
  (cd .deps/npm && [ -f package.json ] || echo '{"private": true}' > package.json)
  (cd .deps/npm && npm install --no-audit --no-fund --loglevel=error puppeteer-core@24)
else
  echo "setup: puppeteer-core already installed"
fi
