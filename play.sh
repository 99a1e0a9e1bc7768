#!/usr/bin/env bash
# Builds TOL'Y (Release) and starts it. Extra arguments go to the game, e.g. ./play.sh --window
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DTOLY_TESTS=OFF -DTOLY_BENCH=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target toly
exec build/release/toly "$@"
