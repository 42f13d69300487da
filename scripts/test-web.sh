#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Tests the built web page in headless Chromium against calvora-cli:
#   scripts/test-web.sh PAGE_DIR CALVORA_CLI
# The browser driver (puppeteer-core, at the version the lock file pins) is installed with
# npm ci into PAGE_DIR-test/; it uses the system's Chromium (on PATH, or CALVORA_CHROMIUM)
# and downloads no browser. The screenshots land in PAGE_DIR-test/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=$(cd "$1" && pwd)
cli=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
deps=$page-test
mkdir -p "$deps"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$deps/"
# Installed again only when the lock file changed since the last install.
if ! cmp -s "$root/tests/web/package-lock.json" "$deps/installed.lock" 2>/dev/null; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$deps" --ignore-scripts --no-audit --no-fund --loglevel=error
  cp "$root/tests/web/package-lock.json" "$deps/installed.lock"
fi
NODE_PATH=$deps/node_modules node "$root/tests/web/page_test.js" "$page" "$cli" \
  "$root/bench/data/equations.txt" "$root/data/Languages.ini" "$deps"
