#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the libFuzzer targets with clang, replays every kept input of
# fuzz/corpus/<target>/ and fuzz/regressions/<target>/, then runs each target
# for CALVORA_FUZZ_SECONDS seconds (default 60; 0 only replays).
# New inputs a run finds go to a scratch corpus, never into the source tree.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${CALVORA_BUILD_ROOT:-$root/build}/fuzz
seconds=${CALVORA_FUZZ_SECONDS:-60}

CC=clang CXX=clang++ "$root/scripts/build.sh" "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCALVORA_BUILD_FUZZ=ON -DCALVORA_BUILD_TESTS=OFF -DCALVORA_BUILD_BENCH=OFF -DCALVORA_BUILD_GUI=OFF

export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
# Targets that read their input from a file write it below here: in memory
# where the machine has /dev/shm (every save is flushed to disk, which on a
# real disk slows the settings targets down several times), else on disk.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  CALVORA_FUZZ_TMP=$(mktemp -d /dev/shm/calvora-fuzz.XXXXXX)
else
  CALVORA_FUZZ_TMP="$out/tmp"
  rm -rf "$CALVORA_FUZZ_TMP"
  mkdir -p "$CALVORA_FUZZ_TMP"
fi
export CALVORA_FUZZ_TMP
trap 'rm -rf "$CALVORA_FUZZ_TMP"' EXIT
for bin in "$out"/bin/fuzz_*; do
  name=$(basename "$bin")
  kept=()
  for d in "$root/fuzz/corpus/$name" "$root/fuzz/regressions/$name"; do
    if [ -d "$d" ]; then kept+=("$d"); fi
  done
  scratch="$out/scratch/$name"
  artifacts="$out/artifacts/$name/"
  log="$out/$name.log"
  mkdir -p "$scratch" "$artifacts"
  if [ ${#kept[@]} -gt 0 ]; then
    echo "== $name: replaying $(find "${kept[@]}" -type f | wc -l) kept inputs =="
    if ! "$bin" -runs=0 -artifact_prefix="$artifacts" "${kept[@]}" >"$log" 2>&1; then
      tail -n 40 "$log"
      echo "$name: a kept input fails"
      exit 1
    fi
  fi
  if [ "$seconds" -gt 0 ]; then
    echo "== $name: fuzzing for $seconds s =="
    if ! "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$scratch" "${kept[@]}" >"$log" 2>&1; then
      tail -n 40 "$log"
      echo "$name: finding kept in $artifacts"
      exit 1
    fi
    grep -E '^stat::number_of_executed_units' "$log" || true
  fi
done
