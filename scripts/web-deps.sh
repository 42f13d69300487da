#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the page tests' browser driver (tests/web/package-lock.json) into PAGE_DIR-test/,
# again only when the lock file changed since the last install, and prints that folder.
# Usage: web-deps.sh PAGE_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
page=$(cd "$1" && pwd)
deps=$page-test
mkdir -p "$deps"
cp "$root/tests/web/package.json" "$root/tests/web/package-lock.json" "$deps/"
if ! cmp -s "$root/tests/web/package-lock.json" "$deps/installed.lock" 2>/dev/null; then
  PUPPETEER_SKIP_DOWNLOAD=1 npm ci --prefix "$deps" --ignore-scripts --no-audit --no-fund --loglevel=error >&2
  cp "$root/tests/web/package-lock.json" "$deps/installed.lock"
fi
printf '%s\n' "$deps"
