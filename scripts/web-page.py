#!/usr/bin/env python3
"""Writes a browser page as the site serves it: each <script data-inline src="page/NAME.js">
of the linked page becomes that script's text (so the loading screen works from the page's
first byte, with no request of its own), and the loader learns the content-hashed names and
sizes of the page's files.

web-page.py LINKED-PAGE WEB-DIR FILES-JSON EDITION > SITE-PAGE (EDITION names the page's
web app manifest, EDITION.manifest.json)"""
import json
import re
import sys

page_path, web_dir, files_json, edition = sys.argv[1:5]
page = open(page_path, encoding="utf-8").read()
files = json.loads(files_json)


def inline(match):
    text = open(f"{web_dir}/{match.group(1)}", encoding="utf-8").read()
    if "</script" in text:
        sys.exit(f"web-page: {match.group(1)} holds '</script', which would end its inline copy")
    return "<script>\n" + text + "</script>"


page = re.sub(r'<script data-inline src="([\w/.-]+)"></script>', inline, page)
placeholder = "/*STALLORA_FILES*/"
if placeholder not in page:
    sys.exit("web-page: the page has no " + placeholder)
page = page.replace(placeholder, json.dumps(files)[1:-1])
page = page.replace("STALLORA_EDITION.manifest.json", edition + ".manifest.json")
sys.stdout.write(page)
