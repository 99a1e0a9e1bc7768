#!/usr/bin/env bash
# Builds TOL'Y (Release) and starts it. Extra arguments go to the game, e.g. ./play.sh --window
# Its own build folder, with every option given, so that ./test.sh's build never changes it.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh play
cmake -S . -B build/play -DCMAKE_BUILD_TYPE=Release -DTOLY_TESTS=OFF -DTOLY_BENCH=OFF \
  -DTOLY_FUZZ=OFF -DTOLY_SDL=ON -DTOLY_SANITIZE=OFF -DTOLY_THREAD_SANITIZE=OFF \
  -DTOLY_WERROR=OFF >/dev/null
cmake --build build/play -j"$(nproc)" --target toly
exec build/play/toly "$@"
