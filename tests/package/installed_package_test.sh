#!/usr/bin/env bash
# The Debian package, unpacked into an empty folder: the installed game starts from its own files
# (not the build tree's), prints its version and reaches its first screen headless.
# Usage: installed_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/stallora_*.deb)
dpkg -x "$deb" "$work/root"
bin=$work/root/usr/games

for file in games/stallora games/stallora-zarvik sbin/stallora-cloud; do
  [ -x "$work/root/usr/$file" ] || { echo "missing $file"; exit 1; }
done
for file in share/stallora/assets/manifest.json share/stallora/fonts/JotiOne-Regular.ttf \
            share/stallora/stallora.json share/stallora/stallora-cloud.json.in \
            share/applications/stallora.desktop share/pixmaps/stallora.png \
            share/metainfo/invalid.stallora.Stallora.metainfo.xml share/doc/stallora/copyright \
            share/doc/stallora/changelog.gz share/man/man6/stallora.6.gz share/man/man6/stallora-zarvik.6.gz \
            share/man/man8/stallora-cloud.8.gz lib/systemd/system/stallora-cloud.service; do
  [ -f "$work/root/usr/$file" ] || [ -f "$work/root/$file" ] || { echo "missing $file"; exit 1; }
done
# Stripped, with the debug information in the package beside it.
ls "$work"/out/stallora-dbgsym_*.ddeb >/dev/null || { echo "no debug package"; exit 1; }
if file "$bin/stallora" | grep -q "not stripped"; then echo "the game is not stripped"; exit 1; fi
# A desktop's densities only.
if find "$work/root/usr/share/stallora/assets" -name '*@4x.*' | grep -q .; then echo "@4x pictures shipped"; exit 1; fi
# Each manual page names every option its program's --help names.
for page in man6/stallora.6.gz:games/stallora man8/stallora-cloud.8.gz:sbin/stallora-cloud; do
  text=$(zcat "$work/root/usr/share/man/${page%%:*}" | sed 's/\\-/-/g')
  for option in $("$work/root/usr/${page#*:}" --help | grep -o -- '--[a-z-]*' | sort -u); do
    grep -qF -- "$option" <<<"$text" || { echo "${page%%:*} lacks $option"; exit 1; }
  done
done
dpkg-deb -f "$deb" Depends | grep -q fonts-wqy-microhei || { echo "the CJK font is no dependency"; exit 1; }

printed=$("$bin/stallora" --version)
[ "$printed" = "stallora $version" ] || { echo "--version printed \"$printed\""; exit 1; }

# A folder with no config/ and an empty home: the player's configuration is made on first start.
mkdir -p "$work/run" "$work/home"
cat >"$work/script.txt" <<SCRIPT
500 dump $work/dump.json
600 quit
SCRIPT
(cd "$work/run" && HOME=$work/home XDG_CONFIG_HOME=$work/home/.config \
  "$bin/stallora" --headless --script "$work/script.txt" --documents "$work/documents") >"$work/console.txt" 2>&1 \
  || { cat "$work/console.txt"; exit 1; }

head -n1 "$work/console.txt" | grep -qx "Stallora $version" || { echo "first console line:"; head -n1 "$work/console.txt"; exit 1; }
[ -f "$work/home/.config/stallora/stallora.json" ] || { echo "no configuration made in the config folder"; exit 1; }
grep -q '"version": "'"$version"'"' "$work/dump.json" || { echo "no version in the dump"; exit 1; }
grep -Eq '"scene": "(splash|login)"' "$work/dump.json" || { echo "not at the splash or login:"; head -c 400 "$work/dump.json"; exit 1; }
# The pictures and fonts came from the unpacked folder, not from the build tree.
grep -qx "Installed files: $work/root/usr/share/stallora" "$work/console.txt" || { cat "$work/console.txt"; exit 1; }
if grep -q "cannot open font" "$work/console.txt"; then grep "cannot open font" "$work/console.txt"; exit 1; fi
echo "installed package runs: $deb"
