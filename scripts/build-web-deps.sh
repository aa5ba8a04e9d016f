#!/usr/bin/env bash
# Builds the libraries the browser build links (SDL2, FreeType, SDL2_image, SDL2_ttf, SDL2_mixer,
# Box2D) from Debian's source packages with Emscripten, once, into .deps/web/. The sources come
# through apt's source packages with a private apt configuration (a deb-src copy of the system's
# own entries), so the system's sources stay as they are and nothing else is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
PREFIX=$ROOT/.deps/web
WORK=$ROOT/.deps/web-build
STAMP=$PREFIX/.built-v1
[ -f "$STAMP" ] && { echo "web deps: already built in .deps/web"; exit 0; }
mkdir -p "$PREFIX" "$WORK"

fetch_sources() {
  local apt=$WORK/apt
  mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/sourceparts"
  # The system's own package entries, as source entries.
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && sed 's/^Types: deb$/Types: deb-src/' "$f" > "$apt/sourceparts/$(basename "$f")"
  done
  if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$apt/sourceparts/system.list"
  fi
  cat > "$apt/apt.conf" <<CONF
Dir::State::Lists "$apt/lists";
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$apt/sourceparts";
Dir::Cache "$apt/cache";
CONF
  export APT_CONFIG=$apt/apt.conf
  apt-get update -q >/dev/null
  echo "web deps: fetching the source packages"
  (cd "$WORK" && apt-get source -q --download-only libsdl2 libsdl2-image libsdl2-ttf libsdl2-mixer box2d freetype \
     >"$WORK/fetch.log" 2>&1) || { tail -20 "$WORK/fetch.log"; exit 1; }
  for dsc in "$WORK"/*.dsc; do
    (cd "$WORK" && dpkg-source -q -x --no-check "$(basename "$dsc")" >/dev/null)
  done
  unset APT_CONFIG
}

src() { find "$WORK" -maxdepth 1 -type d -name "$1-[0-9]*" | head -n1; }

build() {  # build NAME SOURCE-DIR CMAKE-ARGS...
  local name=$1 dir=$2; shift 2
  echo "web deps: building $name"
  emcmake cmake -S "$dir" -B "$WORK/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" "$@" >"$WORK/$name.log" 2>&1 ||
    { tail -30 "$WORK/$name.log"; exit 1; }
  cmake --build "$WORK/build-$name" --parallel "$(nproc)" >>"$WORK/$name.log" 2>&1 &&
    cmake --install "$WORK/build-$name" >>"$WORK/$name.log" 2>&1 ||
    { tail -30 "$WORK/$name.log"; exit 1; }
}

[ -n "$(src libsdl2)" ] || fetch_sources
export NODE_PATH=/usr/share/nodejs

build sdl2 "$(src libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
build freetype "$(src freetype)" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
  -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
build sdl2-image "$(src libsdl2-image)" -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_PNG=ON
build sdl2-ttf "$(src libsdl2-ttf)" -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF
build sdl2-mixer "$(src libsdl2-mixer)" -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_VENDORED=OFF \
  -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF \
  -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_WAVE=ON
build box2d "$(src box2d)" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# nlohmann's JSON is one header tree (nlohmann-json3-dev, installed by setup).
mkdir -p "$PREFIX/include"
cp -r /usr/include/nlohmann "$PREFIX/include/"

touch "$STAMP"
echo "web deps: built into .deps/web"
