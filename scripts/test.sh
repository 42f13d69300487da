#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs the whole test suite: the normal build, the web page in
# headless Chromium, then the AddressSanitizer + UndefinedBehaviorSanitizer build of the
# same suite, the thread test of the engine under ThreadSanitizer, and the fuzz targets.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"

# Some tests run under a decimal-comma locale: make sure the machine has one.
if ! locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  if [ "$(id -u)" -eq 0 ] && [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null; then
    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >>/etc/locale.gen
    locale-gen >/dev/null
  fi
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' ||
    echo "de_DE.UTF-8 cannot be generated here (it needs root and the locales package): the decimal-comma tests skip"
fi
out=${CALVORA_BUILD_ROOT:-$root/build}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen

echo "== build and test: release =="
"$root/scripts/build.sh" "$out/release" -DCMAKE_BUILD_TYPE=RelWithDebInfo
ctest --test-dir "$out/release" --output-on-failure -j "$jobs"

echo "== golden traces with the plain SSE2 versions of sin, cos, exp, log and atan =="
# glibc picks FMA versions of these at run time where the processor has FMA;
# the engine's results must not depend on that choice.
GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX "$out/release/bin/engine_tests" --gtest_filter='GoldenTraces.*'

echo "== web page: built with emscripten, compared with calvora-cli in headless Chromium =="
"$root/scripts/build-web.sh" "$out/web"
"$root/scripts/test-web.sh" "$out/web" "$out/release/bin/calvora-cli"

echo "== build and test: address + undefined behaviour sanitizers =="
"$root/scripts/build.sh" "$out/asan" -DCMAKE_BUILD_TYPE=Debug -DCALVORA_SANITIZE=ON -DCALVORA_BUILD_BENCH=OFF
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$out/asan" --output-on-failure -j "$jobs"

echo "== thread sanitizer: engines solving in parallel, the command line's batch =="
# Only what uses threads is built and run: the engine's thread test and calvora-cli's
# batch on several threads (against one thread); the rest of the suite runs in the builds above.
"$root/scripts/build.sh" --target engine_tests --target calvora-cli --target engine_dump "$out/tsan" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVORA_TSAN=ON -DCALVORA_BUILD_GUI=OFF -DCALVORA_BUILD_BENCH=OFF
TSAN_OPTIONS=halt_on_error=1 "$out/tsan/bin/engine_tests" --gtest_filter='Threads.*'
TSAN_OPTIONS="halt_on_error=1 exitcode=66" bash "$root/tests/cli/batch_test.sh" "$out/tsan/bin/calvora-cli" \
  "$out/tsan/bin/engine_dump" 600

echo "== fuzz targets: replay of the kept inputs, then a short run of each =="
"$root/scripts/fuzz.sh"
