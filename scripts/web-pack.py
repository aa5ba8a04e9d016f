#!/usr/bin/env python3
"""Stages the files one edition's page packs into its virtual file system: the baked pictures and
sounds that edition can show, at the one density a phone draws, the fonts and the configuration.

web-pack.py EDITION ASSETS-DIR FONT-DIR CJK-FONT CONFIG OUT-DIR [PICTURE-CACHE-DIR]

OUT-DIR is what the page packs (the first screens' files); the later packs land in OUT-DIR.later as
EDITION.NAME.HASH.pack, and OUT-DIR/packs.json lists them for the game.

Every phone profile the page chooses draws at 1.5 to 3.4 pixels per picture unit, so each picture
goes in as its "@2x" file alone (the game takes a picture's size from the @2x file when the plain
one is missing); "@4x" files and the plain copies stay out. The plain edition never reaches the
Zarvik edition's level selection or its signing level, so their art stays out of its pack.

The pictures are flat-coloured art: each goes in quantised to a palette by pngquant (a quarter to a
third of the bytes; at least 80 of its quality scale, else the picture goes in as it is, and never
a larger file). pngquant's results are kept in the cache folder by the source's SHA-256.

The Chinese font goes in cut to the characters of the game's own texts (its sources and its
configuration); the whole font is served beside the page under a content-hashed name, which the
file "<font>.whole" gives, for the game to fetch when it must draw another character."""
import hashlib
import json
import os
import shutil
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

edition, assets, font_dir, cjk_font, config, out = sys.argv[1:7]
picture_cache = sys.argv[7] if len(sys.argv) > 7 else os.path.join(out, "..", "quantised")

# Pictures only the Zarvik edition shows: its signing level and that level's tutorial page, and
# its level selection's backgrounds.
ZARVIK_ONLY_PREFIXES = ("images/sign/", "images/bg_sign", "images/zkbg_level")
ZARVIK_ONLY_NAMES = ("tutorial_sign",)
# Files of the baker's that the game never opens.
NOT_OPENED = ("manifest.json",)


def zarvik_only(rel):
    return rel.startswith(ZARVIK_ONLY_PREFIXES) or os.path.basename(rel).split("@")[0].split(".")[0] in ZARVIK_ONLY_NAMES


def packed(rel):
    if rel in NOT_OPENED or "@4x." in rel:
        return False
    if edition != "stallora-zarvik" and zarvik_only(rel):
        return False
    stem, ext = os.path.splitext(rel)
    if ext == ".png" and "@" not in stem and os.path.exists(os.path.join(assets, stem + "@2x" + ext)):
        return False
    return True


def sha256_of(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def quantised(path):
    """The picture's quantised copy in the cache (made on first need), or the picture itself."""
    os.makedirs(picture_cache, exist_ok=True)
    cached = os.path.join(picture_cache, sha256_of(path) + ".png")
    kept_whole = cached + ".whole"  # pngquant could not keep its quality or make it smaller
    if os.path.exists(kept_whole):
        return path
    if not os.path.exists(cached):
        making = cached + ".making"
        done = subprocess.run(["pngquant", "--quality=80-100", "--speed", "3", "--skip-if-larger", "--strip",
                               "--force", "--output", making, path])
        if done.returncode != 0 or not os.path.exists(making):
            open(kept_whole, "w").close()
            return path
        os.replace(making, cached)
    return cached


def stage(path, rel):
    dest = os.path.join(out, "assets", rel)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    shutil.copyfile(quantised(path) if rel.endswith(".png") else path, dest)


# The packs after the page's own, in the order the road needs them, by the scenes that first need
# each ("*": every scene but the first ones). The page's own pack holds what the first scenes
# show (the splash and the first start's language choice), the fonts and the configuration.
FIRST_SCENES = ["splash", "startlanguage"]
FIRST_LOGOS = ("orlenby", "kestrane", "logo")
FIRST_PICTURES = {"button", "button-over", "button_long", "button-over_long", "generic_mask", "test_banner", "icon"}
MENU_SCENES = ["login", "setup", "loadmainmenu", "mainmenu", "language"]
MENU_FILES = ("images/background", "images/bg_sub", "images/btn_select", "images/small_", "images/closebtn",
              "images/rilva/",
              "images/food/crab.", "images/food/crab@", "images/food/shrimp.", "images/food/shrimp@",
              "images/food/clam.", "images/food/clam@", "images/loading", "sound/tapsound",
              "sound/street_rest")


def pack_of(rel):
    stem = os.path.basename(rel).split("@")[0].split(".")[0]  # "button" for "images/button@2x.png"
    if rel.count("/") == 1 and rel.startswith("images/") and (stem in FIRST_PICTURES or stem.startswith(FIRST_LOGOS)):
        return "first"
    if rel.startswith(MENU_FILES):
        return "menu"
    return "play"


def stage(path, rel):
    dest = os.path.join(out if pack_of(rel) == "first" else os.path.join(later, pack_of(rel)), "assets", rel)
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    shutil.copyfile(quantised(path) if rel.endswith(".png") else path, dest)


def write_pack(folder, name):
    """One later pack as the game unpacks it: its files' list, then their bytes; named by content."""
    files = sorted(os.path.relpath(os.path.join(root, f), folder) for root, _, names in os.walk(folder) for f in names)
    index = json.dumps([["/" + rel, os.path.getsize(os.path.join(folder, rel))] for rel in files]).encode()
    body = bytearray(len(index).to_bytes(4, "little") + index)
    for rel in files:
        with open(os.path.join(folder, rel), "rb") as f:
            body += f.read()
    site_name = f"{edition}.{name}.{hashlib.sha256(body).hexdigest()[:16]}.pack"
    with open(os.path.join(later, site_name), "wb") as f:
        f.write(body)
    shutil.rmtree(folder)
    return site_name


later = out + ".later"
shutil.rmtree(out, ignore_errors=True)
shutil.rmtree(later, ignore_errors=True)
chosen = [(os.path.join(root, name), os.path.relpath(os.path.join(root, name), assets))
          for root, _, names in os.walk(assets) for name in names]
with ThreadPoolExecutor(max_workers=int(os.environ.get("STALLORA_JOBS") or os.cpu_count() or 1)) as pool:
    for _ in pool.map(lambda item: stage(*item), [item for item in chosen if packed(item[1])]):
        pass
packs = [{"file": write_pack(os.path.join(later, "menu"), "menu"), "scenes": MENU_SCENES},
         {"file": write_pack(os.path.join(later, "play"), "play"), "scenes": ["*"]}]
with open(os.path.join(out, "packs.json"), "w", encoding="utf-8") as f:
    json.dump({"firstScenes": FIRST_SCENES, "packs": packs}, f, indent=1)

# The page's pack is linked into the page: its stamp changes with its content, and the link with it.
digest = hashlib.sha256()
for root, _, names in sorted(os.walk(out)):
    for name in sorted(names):
        path = os.path.join(root, name)
        digest.update(os.path.relpath(path, out).encode() + b"\0" + open(path, "rb").read())
stamp = out + ".stamp"
if not os.path.exists(stamp) or open(stamp).read() != digest.hexdigest():
    with open(stamp, "w") as f:
        f.write(digest.hexdigest())

os.makedirs(os.path.join(out, "fonts"), exist_ok=True)
for name in sorted(os.listdir(font_dir)):
    if name.endswith(".ttf"):
        shutil.copy2(os.path.join(font_dir, name), os.path.join(out, "fonts", name))
# The folders whose texts the game draws: its screens' tables, the service's refusals it shows.
TEXT_FOLDERS = ("app", "scenes", "game", "cloud", "platform", "server", "config")


def characters_of_the_game():
    chars = {chr(c) for c in range(0x20, 0x7F)}
    for folder in TEXT_FOLDERS:
        for root, _, names in os.walk(folder):
            for name in names:
                if name.endswith((".cpp", ".h", ".json")):
                    with open(os.path.join(root, name), encoding="utf-8", errors="ignore") as f:
                        chars.update(c for c in f.read() if ord(c) > 0x7E)
    return "".join(sorted(chars))


def whole_font_site_name(path):
    digest = sha256_of(path)[:16]
    stem, ext = os.path.splitext(os.path.basename(path))
    return f"{stem}.{digest}{ext}"


# The sans font that draws Chinese, where the game looks for it: the cut, and the whole font's name.
cjk_dest = os.path.join(out, "usr/share/fonts/truetype/wqy", os.path.basename(cjk_font))
os.makedirs(os.path.dirname(cjk_dest), exist_ok=True)
text_file = cjk_dest + ".chars"
with open(text_file, "w", encoding="utf-8") as f:
    f.write(characters_of_the_game())
subprocess.run(["pyftsubset", cjk_font, "--font-number=0", f"--text-file={text_file}", "--layout-features=*",
                f"--output-file={cjk_dest}"], check=True, stderr=subprocess.DEVNULL)
os.remove(text_file)
with open(cjk_dest + ".whole", "w", encoding="utf-8") as f:
    f.write(whole_font_site_name(cjk_font) + "\n")
os.makedirs(os.path.join(out, "config"), exist_ok=True)
shutil.copy2(config, os.path.join(out, "config", os.path.basename(config)))
