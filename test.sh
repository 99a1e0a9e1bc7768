#!/usr/bin/env bash
# Builds TOL'Y and runs every test: once in Release, once under AddressSanitizer and
# UndefinedBehaviorSanitizer. Each build has its own folder with every option given, so that no
# other command's build changes what runs here, and a run that finds no tests fails.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh test
jobs="$(nproc)"
options=(-DTOLY_TESTS=ON -DTOLY_BENCH=OFF -DTOLY_FUZZ=OFF -DTOLY_SDL=ON -DTOLY_WERROR=ON
  -DTOLY_THREAD_SANITIZE=OFF)

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTOLY_SANITIZE=OFF "${options[@]}" >/dev/null
cmake --build build/release -j"$jobs"
ctest --test-dir build/release --output-on-failure --no-tests=error -j"$jobs"

cmake -S . -B build/sanitize -DCMAKE_BUILD_TYPE=Debug -DTOLY_SANITIZE=ON "${options[@]}" >/dev/null
cmake --build build/sanitize -j"$jobs"
# Leaks inside system libraries (what SDL's video start-up leaves in them) are named in the
# suppressions file; the game's own code is never suppressed.
ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  LSAN_OPTIONS="suppressions=$PWD/tests/lsan-suppressions.txt:print_suppressions=0" \
  ctest --test-dir build/sanitize --output-on-failure --no-tests=error -j"$jobs"
