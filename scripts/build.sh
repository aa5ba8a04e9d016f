#!/usr/bin/env bash
# Sets up what a native build needs (scripts/setup.sh game), then configures and builds into
# build/ (extra args go to CMake): the game, the baker and the service, and the tests and
# benchmarks when their libraries are installed (scripts/setup.sh test). Both README commands come
# through here with the same configuration (warnings are errors), so neither rebuilds what the
# other built; options given on the command line win.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game
cmake -S . -B build -G Ninja -DSTALLORA_WERROR=ON "$@"
cmake --build build --parallel "${STALLORA_JOBS:-$(nproc)}"
