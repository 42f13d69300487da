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
deps=$("$root/scripts/web-deps.sh" "$page")
NODE_PATH=$deps/node_modules node "$root/tests/web/page_test.js" "$page" "$cli" \
  "$root/bench/data/equations.txt" "$root/data/Languages.ini" "$deps"
