#!/usr/bin/env python3
"""Stages the files one edition's page packs into its virtual file system: the baked pictures and
sounds that edition can show, at the one density a phone draws, the fonts and the configuration.

web-pack.py EDITION ASSETS-DIR FONT-DIR CJK-FONT CONFIG OUT-DIR

Every phone profile the page chooses draws at 1.5 to 3.4 pixels per picture unit, so each picture
goes in as its "@2x" file alone (the game takes a picture's size from the @2x file when the plain
one is missing); "@4x" files and the plain copies stay out. The plain edition never reaches the
Zarvik edition's level selection or its signing level, so their art stays out of its pack.

The Chinese font goes in cut to the characters of the game's own texts (its sources and its
configuration); the whole font is served beside the page under a content-hashed name, which the
file "<font>.whole" gives, for the game to fetch when it must draw another character."""
import hashlib
import os
import shutil
import subprocess
import sys

edition, assets, font_dir, cjk_font, config, out = sys.argv[1:7]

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


shutil.rmtree(out, ignore_errors=True)
for root, _, names in os.walk(assets):
    for name in names:
        path = os.path.join(root, name)
        rel = os.path.relpath(path, assets)
        if packed(rel):
            dest = os.path.join(out, "assets", rel)
            os.makedirs(os.path.dirname(dest), exist_ok=True)
            shutil.copy2(path, dest)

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
    with open(path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()[:16]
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
