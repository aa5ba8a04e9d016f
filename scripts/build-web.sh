#!/usr/bin/env bash
# Builds the browser build into build-web/: each edition's page (stallora.html,
# stallora-zarvik.html) with its script, .wasm and packed files, named by content hash so that
# browsers may keep them for long, and gzip copies beside them. Sets everything up first: the
# Debian packages (emscripten among them), the native build whose baker draws the pictures, and
# the libraries built for the browser (.deps/web, built once).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game web
if [ -f build/build.ninja ]; then
  cmake --build build --target bake_assets
else
  scripts/build.sh
fi
scripts/build-web-deps.sh

OUT=build-web
PACK=$OUT/pack
# What each edition's virtual file system holds (scripts/web-pack.py): the pictures and sounds
# that edition shows, at a phone's one density, quantised (kept in $OUT/quantised), the fonts, the
# configuration.
for edition in stallora stallora-zarvik; do
  python3 scripts/web-pack.py "$edition" build/assets .deps/fonts \
    /usr/share/fonts/truetype/wqy/wqy-microhei.ttc config/stallora.json "$PACK/$edition" "$OUT/quantised"
done

export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel -DSTALLORA_WEB_PACK="$PWD/$PACK" >/dev/null
cmake --build "$OUT" --parallel "${STALLORA_JOBS:-$(nproc)}" --target stallora stallora-zarvik

# Content-hashed names for the page's files; the page itself keeps its name and is never cached.
# The page's own scripts (web/page/) are written into it.
SITE=$OUT/site
versionFiles=""
rm -rf "$SITE"
mkdir -p "$SITE"
for edition in stallora stallora-zarvik; do
  files="{"
  for ext in js wasm data; do
    hash=$(sha256sum "$OUT/$edition.$ext" | cut -c1-16)
    cp "$OUT/$edition.$ext" "$SITE/$edition.$hash.$ext"
    files="$files\"$edition.$ext\": {\"name\": \"$edition.$hash.$ext\", \"size\": $(stat -c %s "$OUT/$edition.$ext")}, "
  done
  files="${files%, }}"
  python3 scripts/web-page.py "$OUT/$edition.html" web "$files" "$edition" > "$SITE/$edition.html"
  versionFiles="$versionFiles$(echo "$files" | grep -o "\"$edition\.[0-9a-f]*\.[a-z]*\"" | tr '\n' ',')"
done
# The later packs, fetched by the game once its first screen shows.
cp "$PACK"/*.later/*.pack "$SITE/"
for pack in "$PACK"/*.later/*.pack; do versionFiles="$versionFiles\"$(basename "$pack")\","; done
# The whole Chinese font, fetched by the game only for text its packed cut cannot draw.
wholeFont=$(cat "$PACK/stallora/usr/share/fonts/truetype/wqy/wqy-microhei.ttc.whole")
cp /usr/share/fonts/truetype/wqy/wqy-microhei.ttc "$SITE/$wholeFont"
versionFiles="$versionFiles\"$wholeFont\","
cp "$SITE/stallora.html" "$SITE/index.html"
# Installable: a web app manifest for each edition (the game's own icon, landscape, full screen),
# and the service worker that keeps this version's files for offline play.
cp build/assets/images/icon@2x.png "$SITE/icon-128.png"
cp build/assets/images/icon@4x.png "$SITE/icon-256.png"
for edition in stallora stallora-zarvik; do
  cat > "$SITE/$edition.manifest.json" <<MANIFEST
{"name": "Stallora", "short_name": "Stallora", "start_url": "./$edition.html", "scope": "./",
 "display": "fullscreen", "orientation": "landscape", "theme_color": "#95B933", "background_color": "#95B933",
 "icons": [{"src": "icon-128.png", "sizes": "128x128", "type": "image/png"},
           {"src": "icon-256.png", "sizes": "256x256", "type": "image/png", "purpose": "any"}]}
MANIFEST
done
pages='"./", "index.html", "stallora.html", "stallora-zarvik.html", "stallora.manifest.json", "stallora-zarvik.manifest.json", "icon-128.png", "icon-256.png"'
sed -e "s|/\*STALLORA_PAGES\*/|$pages|" -e "s|/\*STALLORA_VERSION_FILES\*/|${versionFiles%,}|" web/sw.js > "$SITE/sw.js"
for f in "$SITE"/*; do gzip -9 -k -f "$f"; done
echo "build-web: the site is in $SITE (serve it with: build/server/stallora-cloud --web $SITE)"
