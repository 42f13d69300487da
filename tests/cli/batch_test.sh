#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# calvora-cli's batch on several threads: the same bytes, exit status and standard error as
# one thread in every output form, the input order kept, bounded memory on a long input and
# while the reader of the output waits, answers to a program that waits for each, and
# failed output.
# Usage: batch_test.sh PATH_TO_CALVORA_CLI PATH_TO_ENGINE_DUMP [RANDOM_EQUATIONS]
#   (the engine comparison's dump program generates the random equations)
set -u
export LC_ALL=C.UTF-8
cli=$(realpath "$1") dump=$(realpath "$2") count=${3:-4000}
work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# Random equations with what standard input may also hold among them: blank lines, CR LF,
# a zero byte, a line too long for the solver, a syntax error, a repeat to the line limit.
"$dump" equations "$count" 20270102 >"$work/random"
{
  head -n 700 "$work/random"
  printf '\n  \t\r\nx=2\0+3\r\nx=\ntan(x)=x+1\n'
  printf 'x=%s1\n' "$(printf '1+%.0s' $(seq 200))"
  tail -n +701 "$work/random"
  printf 'x=9'  # a last line without its line feed
} >"$work/input"

# same NAME ARGS...: --jobs 1, 3 and 8 print the same bytes, the same standard error and
# exit with the same status.
same() {
  local name=$1
  shift
  "$cli" --jobs 1 "$@" <"$work/input" >"$work/one" 2>"$work/one.err"
  local want=$?
  [ -s "$work/one" ] || fail "$name: no output with --jobs 1"
  for jobs in 3 8; do
    "$cli" --jobs "$jobs" "$@" <"$work/input" >"$work/many" 2>"$work/many.err"
    local got=$?
    [ "$got" -eq "$want" ] || fail "$name, --jobs $jobs: exit status $got, one thread $want"
    cmp -s "$work/one" "$work/many" || { fail "$name, --jobs $jobs: output differs"; cmp "$work/one" "$work/many"; }
    cmp -s "$work/one.err" "$work/many.err" || fail "$name, --jobs $jobs: standard error differs"
  done
}
same "default block"
same "raw" --raw
same "json" --json
same "json, explained and verified" --json --explain --verify
same "explained and verified" --explain --verify
same "raw, explained and verified" --raw --explain --verify
same "German" --language Deutsch --explain

# Equation files and arguments: a file that cannot be read has its message written after the
# output of everything before it, on one stream as on two.
head -n 300 "$work/random" | split -l 1 - "$work/file."
files=()
for f in "$work"/file.*; do files+=(-f "$f"); done
files=("${files[@]:0:200}" -f "$work/none.vql" "${files[@]:200}")
"$cli" --jobs 1 --explain 'x=1' "${files[@]}" >"$work/one" 2>&1
want=$?
"$cli" --jobs 8 --explain 'x=1' "${files[@]}" >"$work/many" 2>&1
got=$?
[ "$want" -eq 1 ] && [ "$got" -eq 1 ] || fail "files: exit status $got and $want, expected 1"
cmp -s "$work/one" "$work/many" || { fail "files: output and messages differ"; diff "$work/one" "$work/many" | head; }
grep -q "none.vql' cannot be opened" "$work/many" || fail "files: no message for the missing file"

# The input order, seen directly: slow equations (to the 255-line limit) among quick ones.
for i in $(seq 1 3000); do
  echo "x=$i"
  [ $((i % 97)) -eq 0 ] && echo 'tan(x)=x+1'
done >"$work/order"
"$cli" --jobs 8 --raw <"$work/order" | grep -a '^x=[0-9]*.$' | tr -d '\r' >"$work/order.out"
seq 1 3000 | sed 's/^/x=/' | cmp -s - "$work/order.out" || fail "order: the answers of x=1 ... x=3000 are out of order"

# A sanitizer build keeps shadow memory beside every byte: its peak is not the program's.
if ldd "$cli" 2>/dev/null | grep -q 'lib[at]san'; then rss_limit=1048576; else rss_limit=65536; fi
# peak_rss_kb PID: the peak resident memory of a running process, in KiB.
peak_rss_kb() { awk '/^VmHWM:/ { print $2 }' "/proc/$1/status" 2>/dev/null; }

# Memory is bounded however long the input: 40,000 random equations (about 250 MB of
# output with --explain) keep the process small; one that gathered its output would not be.
for i in 1 2 3 4 5 6 7 8 9 10; do cat "$work/random"; done >"$work/long"
"$cli" --jobs 4 --raw --explain <"$work/long" >/dev/null &
pid=$! pids+=($pid)
peak=0
while kill -0 "$pid" 2>/dev/null; do
  now=$(peak_rss_kb "$pid")
  [ -n "$now" ] && [ "$now" -gt "$peak" ] && peak=$now
  sleep 0.05
done
wait "$pid"
[ "$peak" -gt 0 ] && [ "$peak" -lt "$rss_limit" ] || fail "long input: peak memory $peak KiB, expected below 64 MiB"

# While the output is not read, reading stops: of 25 MB of input at most a few chunks are
# taken in, and the memory stays small.
for i in $(seq 1 40); do cat "$work/long"; done >"$work/huge"
mkfifo "$work/fifo"
exec 3<>"$work/fifo"  # a reader that never reads
"$cli" --jobs 4 --raw <"$work/huge" >"$work/fifo" &
pid=$! pids+=($pid)
last=-1 pos=0
for _ in $(seq 1 100); do
  sleep 0.1
  pos=$(awk '/^pos:/ { print $2 }' "/proc/$pid/fdinfo/0" 2>/dev/null)
  [ "$pos" = "$last" ] && break
  last=$pos
done
peak=$(peak_rss_kb "$pid")
size=$(stat -c %s "$work/huge")
[ -n "$pos" ] && [ "$pos" -lt 4000000 ] || fail "blocked output: $pos of $size bytes of input read"
[ -n "$peak" ] && [ "$peak" -lt "$rss_limit" ] || fail "blocked output: peak memory $peak KiB"
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exec 3>&-

# Another program can hand over one equation at a time and read its answer before the next.
coproc SOLVER { "$cli" --jobs 4 --raw; }
for e in x=2 x=3; do
  echo "$e" >&"${SOLVER[1]}"
  if IFS= read -r -t 10 answer <&"${SOLVER[0]}"; then
    [ "$answer" = "$e"$'\r' ] || fail "answer to a waiting writer for $e: '$answer'"
  else
    fail "no answer to $e before the next equation"
  fi
done
eval "exec ${SOLVER[1]}>&-"
wait "$SOLVER_PID"

# A failed write ends the batch with its message; a reader that goes away ends it by SIGPIPE.
"$cli" --jobs 4 --raw <"$work/input" >/dev/full 2>"$work/err"
status=$?
[ "$status" -eq 1 ] && grep -q 'cannot write standard output: No space left' "$work/err" ||
  fail "output to /dev/full: status $status, $(head -c 300 "$work/err")"
"$cli" --jobs 4 --raw <"$work/long" 2>"$work/err" | head -c 1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 141 ] && [ ! -s "$work/err" ] || fail "reader gone: status $status, $(head -c 300 "$work/err")"

# --jobs takes a count of at least 1.
for bad in 0 -2 many; do
  "$cli" --jobs "$bad" 'x=2' >/dev/null 2>"$work/err"
  status=$?
  [ "$status" -eq 2 ] && grep -q '^calvora-cli: ' "$work/err" || fail "--jobs $bad: status $status"
done

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all batch checks passed"
