#!/usr/bin/env bash
# Builds the game for the web browser into build/web/: index.html, toly.js and toly.wasm, a
# static page that any static file server can serve. Installs Debian's emscripten if missing.
# Usage: tools/build-web.sh [BUILD_DIR]   (the CMake build folder, default build/web-cmake)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build/web-cmake}"
out_dir=build/web

scripts/install-deps.sh cmake make emscripten
# Emscripten's own scripts look for their Node.js modules (acorn, ...) where Debian puts them.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

jobs="$(nproc)"
if [ "$jobs" -gt 8 ]; then jobs=8; fi
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTOLY_TESTS=OFF -DTOLY_BENCH=OFF \
  -DTOLY_SDL=OFF >/dev/null
cmake --build "$build_dir" -j"$jobs" --target toly_web

mkdir -p "$out_dir"
rm -f "$out_dir"/*
for file in index.html toly.js toly.wasm; do cp "$build_dir/src/platform/web/$file" "$out_dir/"; done

total=0
for file in "$out_dir"/*; do
  size=$(gzip -9 -c "$file" | wc -c)
  total=$((total + size))
  printf '%-22s %8d bytes, %7d gzipped\n' "$(basename "$file")" "$(stat -c %s "$file")" "$size"
done
echo "total gzipped: $total bytes"
if [ "$total" -gt 153600 ]; then
  echo "build-web: the page is over 150 KB gzipped" >&2
  exit 1
fi
