#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The libraries stand in layers: the engine uses only itself, storage the engine and itself, the front-end
# core the engine, storage and itself, the window those and itself, the page and the programs
# everything but each other (the page no part of the window), and only the two programs in
# app/ use app/. Every quoted or bracketed include of the form "folder/file" in the source tree
# must keep to that. With --plant, an include of the window from the page is planted in a copy
# of the tree first, and the test must find it.
# Usage: layering_test.sh [--plant] SOURCE_ROOT
set -euo pipefail
if [ "${1:-}" = --plant ]; then
  copy=$(mktemp -d)
  trap 'rm -rf "$copy"' EXIT
  tar -C "$2" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
  printf '#include "window/keypad.h"\n' >>"$copy/web/calvora_web.cpp"
  if "$0" "$copy" >"$copy/out" 2>&1; then
    echo "a planted include of window/ from web/ went unnoticed"
    exit 1
  fi
  grep -q '^web/calvora_web.cpp:.*window/keypad.h' "$copy/out" || { cat "$copy/out"; exit 1; }
  echo "the planted include of window/ from web/ was found"
  exit 0
fi
root=$1

# The folders FROM may include from, among the four layered ones.
allowed() {
  case $1 in
    engine) echo "engine" ;;
    storage) echo "engine storage" ;;
    frontend) echo "engine storage frontend" ;;
    window) echo "engine storage frontend window" ;;
    web) echo "engine storage frontend web" ;;
    app) echo "engine storage frontend window app" ;;
    *) echo "engine storage frontend window" ;;
  esac
}

mapfile -d '' files < <(find "$root" -mindepth 1 \
  \( -path "$root/.git" -o -path "$root/build" -o -path "$root/build-*" \) -prune -o \
  -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.cc' -o -name '*.hpp' -o -name '*.c' \) -print0)
if [ "${#files[@]}" -eq 0 ]; then
  echo "no source files found under $root"
  exit 1
fi

include='^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]([A-Za-z0-9_]+)/'
broken=0
while IFS= read -r hit; do
  file=${hit%%:*} rest=${hit#*:}
  line=${rest%%:*} text=${rest#*:}
  [[ $text =~ $include ]] || continue
  to=${BASH_REMATCH[1]}
  case $to in engine | storage | frontend | window | web | app) ;; *) continue ;; esac
  rel=${file#"$root"/}
  from=${rel%%/*}
  [ "$from" = "$rel" ] && from=.
  ok=" $(allowed "$from") "
  if [[ $ok != *" $to "* ]]; then
    echo "$rel:$line: $text (from $from/ only $(allowed "$from") may be included)"
    broken=$((broken + 1))
  fi
done < <(printf '%s\0' "${files[@]}" | xargs -0 grep -nHE "$include" || true)

echo "${#files[@]} files checked, $broken includes across the layers"
[ "$broken" -eq 0 ]
