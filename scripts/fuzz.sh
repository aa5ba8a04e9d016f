#!/usr/bin/env bash
# Builds the libFuzzer programs with clang (address and undefined-behaviour sanitizers) into
# build-fuzz/ and runs each for a bounded time from its seed corpus (fuzz/corpus/<target>) and its
# dictionary (fuzz/dict/<target>.dict), all targets side by side. Fails on any crash, leak,
# time-out, running out of memory or sanitizer report; the input that did it is kept in
# build-fuzz/findings/<target>/, to be copied into fuzz/regressions/<target>/ once mended (the
# ordinary test suite runs every file there).
# Usage: scripts/fuzz.sh [SECONDS [TARGET...]]   (default: 20 seconds, every target)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh game fuzz >/dev/null
seconds=${1:-20}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(records config cloud_answers script facebook server_requests)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DSTALLORA_FUZZ=ON -DSTALLORA_WERROR=ON >/dev/null
cmake --build build-fuzz --parallel "${STALLORA_JOBS:-$(nproc)}" --target fuzzers

# Leaks count, except those of the libraries SDL loads once per process (fonts, GLib's caches).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:symbolize=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

run() {
  local t=$1 work=build-fuzz/work/$1 findings=build-fuzz/findings/$1 log=build-fuzz/logs/$1.log
  mkdir -p "$work" "$findings" build-fuzz/logs
  local dict=()
  [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
  # New inputs go to the work folder (the first one named); the seeds are only read.
  if build-fuzz/fuzz/fuzz_"$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
       -artifact_prefix="$findings/" "${dict[@]}" "$work" "fuzz/corpus/$t" >"$log" 2>&1; then
    echo "fuzz $t: $(grep -Eo 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -Eo '[0-9]+$') inputs in ${seconds} s, no fault"
  else
    echo "fuzz $t: FAULT (log: $log, input kept in $findings/)"
    grep -E "ERROR|SUMMARY|fuzz property broken|runtime error" "$log" | head -n 5 | sed 's/^/  /'
    return 1
  fi
}

pids=()
for t in "${targets[@]}"; do run "$t" & pids+=($!); done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
exit $failed
