#!/usr/bin/env bash
# Sets up the machine, then configures and builds everything into build/ (extra args go to CMake).
# Both README commands come through here with the same configuration (warnings are errors), so
# running one after the other rebuilds nothing; options given on the command line win.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DSTALLORA_WERROR=ON "$@"
cmake --build build --parallel "${STALLORA_JOBS:-$(nproc)}"
