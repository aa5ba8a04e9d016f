#!/usr/bin/env bash
# Builds everything with the address and undefined-behaviour sanitizers into build-sanitize/ and
# runs every test there. Leak reports are off: SDL, fontconfig and GLib keep caches until exit.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game test
export ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
cmake -S . -B build-sanitize -G Ninja -DSTALLORA_SANITIZE=ON -DSTALLORA_WERROR=ON
cmake --build build-sanitize --parallel "$(nproc)"
ctest --test-dir build-sanitize --output-on-failure --parallel "$(nproc)" --timeout 900
