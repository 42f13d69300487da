#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The libraries stand in layers: the engine uses only itself, storage only itself, the window
# the engine, storage and itself, and only the two programs in app/ use app/. Every quoted or
# bracketed include of the form "folder/file" in the source tree must keep to that.
# Usage: layering_test.sh SOURCE_ROOT
set -euo pipefail
root=$1

# The folders FROM may include from, among the four layered ones.
allowed() {
  case $1 in
    engine) echo "engine" ;;
    storage) echo "storage" ;;
    window) echo "engine storage window" ;;
    app) echo "engine storage window app" ;;
    *) echo "engine storage window" ;;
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
  case $to in engine | storage | window | app) ;; *) continue ;; esac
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
