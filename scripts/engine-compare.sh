#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Byte-for-byte comparison of the engine's raw output between two versions.
#
#   scripts/engine-compare.sh record REV DIR   records the output of REV's engine in DIR
#   scripts/engine-compare.sh check [BASE]     records BASE (default main) and the working
#                                              tree and compares them; exit status 1 on any
#                                              difference
#
# REV is a commit (anything git names) or "worktree" for the files as they are.
# The dump program (tests/compare/engine_dump.cpp) is always the working tree's,
# built against the engine sources of REV, so both sides run the same
# equations in the same order. Recorded are: the benchmark corpus, both golden
# trace files, and 20,000 random equations, each solved at output capacities
# from 1 byte to 80,000 (see the dump program). A recording of a commit is kept
# under build/compare/ and reused.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
random_count=${CALVORA_COMPARE_RANDOM:-20000}
seed=20261218
parts=4

build_dump() {  # build_dump REV BINARY
  local rev=$1 bin=$2 src
  src=$(mktemp -d)
  if [[ $rev == worktree ]]; then
    cp -r "$root/engine" "$src/engine"
  else
    git -C "$root" archive "$rev" engine | tar -x -C "$src"
  fi
  # The engine's own flags: the fused multiply-add contraction stays off.
  g++ -std=c++20 -O2 -ffp-contract=off -I"$src" "$src"/engine/*.cpp \
    "$root/tests/compare/engine_dump.cpp" -o "$bin"
  rm -rf "$src"
}

record() {  # record REV DIR
  local rev=$1 dir=$2
  mkdir -p "$dir"
  build_dump "$rev" "$dir/engine_dump"
  local d=$dir/engine_dump pids=() pid failed=0
  "$d" lines "$root/bench/data/equations.txt" >"$dir/corpus.out" & pids+=($!)
  "$d" traces "$root/tests/data/golden/engine-traces.txt" >"$dir/engine-traces.out" & pids+=($!)
  "$d" traces "$root/tests/data/golden/rule-traces.txt" >"$dir/rule-traces.out" & pids+=($!)
  local part
  for ((part = 0; part < parts; ++part)); do
    "$d" random "$random_count" "$seed" "$part" "$parts" >"$dir/random-$part.out" & pids+=($!)
  done
  # Each dump's own status: a bare wait would report success whatever they did.
  for pid in "${pids[@]}"; do
    wait "$pid" || failed=1
  done
  if [[ $failed -ne 0 ]]; then
    echo "a dump of $rev failed; its recording is not kept" >&2
    rm -rf "$dir"
    exit 1
  fi
  rm -f "$d"
  (cd "$dir" && sha256sum ./*.out >sums)
}

case ${1:-} in
  record)
    [[ $# -eq 3 ]] || { echo "usage: $0 record REV DIR" >&2; exit 2; }
    record "$2" "$3"
    ;;
  check)
    base=${2:-main}
    sha=$(git -C "$root" rev-parse "$base^{commit}")
    dir=$root/build/compare
    # The recorded equations are part of the recording: a changed trace file or
    # generator makes a new one.
    key=$(cat "$root/tests/compare/engine_dump.cpp" "$root/bench/data/equations.txt" \
      "$root"/tests/data/golden/*.txt | sha256sum | cut -c1-12)
    old=$dir/$sha-$key
    if [[ ! -f $old/sums ]]; then
      echo "recording $base ($sha)"
      rm -rf "$old"
      record "$sha" "$old"
    fi
    echo "recording the working tree"
    rm -rf "$dir/worktree"
    record worktree "$dir/worktree"
    status=0
    for f in "$old"/*.out; do
      name=$(basename "$f")
      if cmp -s "$f" "$dir/worktree/$name"; then
        echo "same: $name ($(grep -c '^VARIANT ' "$f") solves, $(stat -c %s "$f") bytes)"
      else
        status=1
        echo "DIFFERENT: $name"
        cmp "$f" "$dir/worktree/$name" | head -1 || true
        diff -a "$f" "$dir/worktree/$name" | head -20 || true
      fi
    done
    exit $status
    ;;
  *)
    sed -n '3,9p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
