#!/usr/bin/env bash
# Builds the game for the web browser into build/web/, one static folder that any static file
# server can serve: index.html, page.js, toly.js, toly.wasm, the web app manifest with the icons
# (icon-192.png, icon-512.png and icon-maskable-512.png, drawn by the native toly-icon) and the
# service worker sw.js, whose cache is named after a digest of the other files, so that every new
# build replaces it. Installs Debian's emscripten if missing, and what the native icon tool builds
# with.
# Usage: tools/build-web.sh [BUILD_DIR]   (the CMake build folder, default build/web-cmake)
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir="${1:-build/web-cmake}"
icon_build_dir="build/web-icon"
out_dir=build/web

scripts/install-deps.sh play emscripten
# Emscripten's own scripts look for their Node.js modules (acorn, ...) where Debian puts them.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"

jobs="$(nproc)"
if [ "$jobs" -gt 6 ]; then jobs=6; fi
emcmake cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=Release -DTOLY_TESTS=OFF -DTOLY_BENCH=OFF \
  -DTOLY_SDL=OFF >/dev/null
cmake --build "$build_dir" -j"$jobs" --target toly_web
# The icon is drawn by the game's own code, built for this machine.
cmake -S . -B "$icon_build_dir" -DCMAKE_BUILD_TYPE=Release -DTOLY_TESTS=OFF -DTOLY_BENCH=OFF \
  -DTOLY_SDL=OFF >/dev/null
cmake --build "$icon_build_dir" -j"$jobs" --target toly-icon >/dev/null

mkdir -p "$out_dir"
rm -f "$out_dir"/*
for file in index.html page.js manifest.webmanifest toly.js toly.wasm; do
  cp "$build_dir/src/platform/web/$file" "$out_dir/"
done
icons="$(mktemp -d)"
trap 'rm -rf "$icons"' EXIT
"$icon_build_dir/tools/toly-icon" "$icons" 192 512
for size in 192 512; do cp "$icons/$size.png" "$out_dir/icon-$size.png"; done
"$icon_build_dir/tools/toly-icon" --maskable "$icons" 512
cp "$icons/maskable-512.png" "$out_dir/icon-maskable-512.png"
version="$(cat "$out_dir"/{index.html,page.js,manifest.webmanifest,toly.js,toly.wasm} \
  "$out_dir"/icon-{192,512,maskable-512}.png src/platform/web/sw.js | sha256sum | cut -c1-16)"
sed "s/@VERSION@/$version/" "$build_dir/src/platform/web/sw.js" >"$out_dir/sw.js"
grep -q "'$version'" "$out_dir/sw.js"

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
