#!/usr/bin/env bash
# Builds the cloud service and its tests with the thread sanitizer into build-tsan/ and runs the
# service's tests there: the service answers on several threads at once, and any data race or
# lock-order problem among them fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game test >/dev/null
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 history_size=4"
cmake -S . -B build-tsan -G Ninja -DSTALLORA_TSAN=ON -DSTALLORA_WERROR=ON >/dev/null
cmake --build build-tsan --parallel "${STALLORA_JOBS:-$(nproc)}" --target server_tests stallora-cloud
# Some kernels place memory where the sanitizer cannot map its shadow: run without address
# randomisation there (setarch -R), which changes nothing else.
run=(build-tsan/tests/server_tests --gtest_brief=1)
if ! "${run[@]}" --gtest_list_tests >/dev/null 2>&1; then run=(setarch "$(uname -m)" -R "${run[@]}"); fi
"${run[@]}"
