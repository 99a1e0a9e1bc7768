#!/usr/bin/env bash
# Fuzzing: every fuzz target at once, each for SECONDS, each growing its own corpus under
# build/fuzz-corpus/ (kept from run to run). Anything found is written under build/fuzz-findings/.
# Prints each target's executions; fails when any target reports a crash, a sanitizer finding, a
# leak or a hang. CI runs it for 20 seconds a target; a night's run for depth gives it hours
# (tools/fuzz-long.sh 28800). It builds in BUILD_DIR, build/fuzz-long/ unless given, so that CI's
# fuzz build (build/fuzz/) can be rebuilt meanwhile.
# Usage: tools/fuzz-long.sh SECONDS [BUILD_DIR]   (needs clang)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:?usage: tools/fuzz-long.sh SECONDS [BUILD_DIR]}"
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "SECONDS must be a whole number" >&2; exit 2; }
build="${2:-build/fuzz-long}"
scripts/install-deps.sh fuzz

cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DTOLY_FUZZ=ON -DTOLY_TESTS=OFF -DTOLY_BENCH=OFF -DTOLY_SDL=OFF -DTOLY_SANITIZE=OFF \
  -DTOLY_THREAD_SANITIZE=OFF -DTOLY_WERROR=ON >/dev/null
cmake --build "$build" -j"${TOLY_JOBS:-$(nproc)}" >/dev/null

export ASAN_OPTIONS=halt_on_error=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
mkdir -p build/fuzz-corpus build/fuzz-findings build/fuzz-logs
pids=()
names=()
for target in "$build"/fuzz/fuzz_*; do
  name="$(basename "$target")"
  mkdir -p "build/fuzz-corpus/$name" "build/fuzz-findings/$name"
  "$target" "build/fuzz-corpus/$name" -max_total_time="$seconds" -max_len=400 -timeout=10 \
    -print_final_stats=1 -artifact_prefix="build/fuzz-findings/$name/" \
    >"build/fuzz-logs/$name.log" 2>&1 &
  pids+=("$!")
  names+=("$name")
done

failed=0
for i in "${!pids[@]}"; do
  name="${names[$i]}"
  status=0
  wait "${pids[$i]}" || status=$?
  runs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz-logs/$name.log" |
    grep -o '[0-9]*$' || echo "?")"
  corpus="$(find "build/fuzz-corpus/$name" -type f | wc -l)"
  if [[ "$status" -eq 0 ]]; then
    echo "$name: $runs executions in ${seconds} s, corpus $corpus inputs, no report"
  else
    echo "$name: FAILED (status $status) after $runs executions; the end of its log:"
    tail -n 40 "build/fuzz-logs/$name.log"
    failed=1
  fi
done
exit "$failed"
