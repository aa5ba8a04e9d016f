#!/usr/bin/env bash
# The browser build on a phone, in headless Chromium: builds the site (scripts/build-web.sh) and
# the cloud service, then loads the page over broken links (tests/web/phone_loading.cjs), types an
# account through the page's input (tests/web/phone_typing.cjs), goes back with the browser's back
# (tests/web/phone_back.cjs), checks its manners (tests/web/phone_manners.cjs), opens a second tab
# (tests/web/phone_tabs.cjs), reloads it offline (tests/web/phone_offline.cjs) and plays the first start, one order and level 1's results by touch
# (tests/web/phone_road.cjs).
# Screenshots go to build-web/screenshots.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build-web.sh
cmake --build build --target stallora-cloud
mkdir -p build-web/screenshots
node tests/web/phone_loading.cjs build-web/site build-web/screenshots
node tests/web/phone_typing.cjs build-web/site build/server/stallora-cloud build-web/screenshots
node tests/web/phone_back.cjs build-web/site build/server/stallora-cloud build-web/screenshots
node tests/web/phone_manners.cjs build-web/site build/server/stallora-cloud build-web/screenshots
node tests/web/phone_tabs.cjs build-web/site build/server/stallora-cloud build-web/screenshots
node tests/web/phone_offline.cjs build-web/site build/server/stallora-cloud build-web/screenshots
node tests/web/phone_road.cjs build-web/site build/server/stallora-cloud build-web/screenshots
