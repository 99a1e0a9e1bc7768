#!/usr/bin/env bash
# Measures the built page (build/web) with Lighthouse in Debian's Chromium, once with the mobile
# preset and once with the desktop one, and prints each category's score and every audit that
# did not pass. A measuring script, not a test: it fails only when Lighthouse cannot run.
# Installs chromium from Debian's packages and lighthouse with the machine's own npm (into
# tools/web-test/node_modules, beside playwright-core).
# Usage: tools/lighthouse.sh [WEB_DIR]   (default build/web; tools/build-web.sh makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
web_dir="${1:-build/web}"
if [ ! -f "$web_dir/index.html" ]; then
  echo "lighthouse: no page in $web_dir (run tools/build-web.sh)" >&2
  exit 2
fi
scripts/install-deps.sh chromium >/dev/null
if [ ! -x tools/web-test/node_modules/.bin/lighthouse ]; then
  (cd tools/web-test && npm install --no-save --no-audit --no-fund --loglevel=error lighthouse@12)
fi
reports="$(mktemp -d)"
port=$((20000 + RANDOM % 20000))
python3 -m http.server --bind 127.0.0.1 --directory "$web_dir" "$port" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$reports"' EXIT
sleep 1
for preset in mobile desktop; do
  flags=()
  if [ "$preset" = desktop ]; then flags=(--preset=desktop); fi
  CHROME_PATH="$(command -v chromium)" tools/web-test/node_modules/.bin/lighthouse \
    "http://127.0.0.1:$port/" "${flags[@]}" --quiet --output=json \
    --output-path="$reports/$preset.json" \
    --chrome-flags="--headless=new --no-sandbox --mute-audio" >/dev/null
  # shellcheck disable=SC2016  # the JavaScript below is for node, not for the shell
  node -e '
    const report = require(process.argv[1]);
    const preset = process.argv[2];
    const scores = Object.values(report.categories)
      .map((c) => `${c.title} ${Math.round(c.score * 100)}`).join(", ");
    console.log(`${preset}: ${scores}`);
    for (const category of Object.values(report.categories)) {
      for (const ref of category.auditRefs) {
        const audit = report.audits[ref.id];
        if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
          console.log(`  ${category.title}: ${audit.id} (${audit.title}) ${audit.displayValue ?? ""}`);
        }
      }
    }' "$reports/$preset.json" "$preset"
done
