#!/usr/bin/env bash
# Sets up, builds and runs every test. Exits non-zero when any test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
# Everything the tests use: the native build's, the native tests' and the browser test's groups.
scripts/setup.sh game test web
scripts/build.sh
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir build --output-on-failure --no-tests=error --parallel "$(nproc)" --timeout 600
# The browser build on a phone, in headless Chromium (set-up installs it).
scripts/test-web.sh
