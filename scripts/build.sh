#!/usr/bin/env bash
# Sets up the machine, then configures and builds everything into build/ (extra args go to CMake).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja "$@"
cmake --build build --parallel "$(nproc)"
