#!/usr/bin/env bash
# The browser CI: builds the web page (tools/build-web.sh) and plays it in headless Chromium
# against the headless driver (tools/web-test/browser.test.mjs). Installs what it needs:
# chromium (and emscripten, through build-web.sh) from Debian's packages, playwright-core with
# the machine's own Node.js and npm.
set -euo pipefail
cd "$(dirname "$0")/.."

echo "== the game in a web page, in headless Chromium"
scripts/install-deps.sh chromium >/dev/null
for tool in node npm; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "ci-web: $tool is missing (the machine's own Node.js brings it)" >&2
    exit 1
  fi
done

tools/build-web.sh build/web-cmake
# The check page of the waits that the title and the menu do not reach.
NODE_PATH=/usr/share/nodejs cmake --build build/web-cmake -j8 --target toly_web_check
# The headless driver that the page is compared with: the normal native build.
if [ ! -x build/release/toly ]; then
  cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build build/release -j8 --target toly
fi

(cd tools/web-test && npm ci --no-audit --no-fund --loglevel=error)
# TOLY_WEB_TEST_FILES test files at once (one by default), each with its own browser, server and
# folders; CI runs them side by side.
TOLY_WEB_DIR=build/web TOLY_WEB_CHECK_DIR=build/web-cmake/src/platform/web TOLY_BINARY=build/release/toly CHROMIUM="$(command -v chromium)" \
  node --test --test-concurrency="${TOLY_WEB_TEST_FILES:-1}" tools/web-test/
