#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# calvora-cli end to end: output forms, input sources and exit codes.
# Usage: cli_test.sh PATH_TO_CALVORA_CLI
set -u
cli=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME WANTED_STATUS EXPECTED_FILE -- ARGS... : runs the command line,
# compares stdout byte for byte and the exit status.
expect() {
  local name=$1 status=$2 expected=$3
  shift 4
  "$cli" "$@" >"$work/out" 2>"$work/err" </dev/null
  local got=$?
  if [ "$got" -ne "$status" ]; then
    echo "FAIL $name: exit status $got, expected $status"; cat "$work/err"; failures=$((failures + 1))
  elif [ -n "$expected" ] && ! cmp -s "$work/out" "$expected"; then
    echo "FAIL $name: output differs"; diff "$expected" "$work/out" | head -20; failures=$((failures + 1))
  fi
}

printf "Solution of '2*x=4'\n2 * x = 4\n<=> x = 4/2\n<=> x = 2\n" >"$work/block"
expect "default block" 0 "$work/block" -- '2*x=4'
expect "blanks removed before solving" 0 "$work/block" -- ' 2 * x = 4 '

printf '2*x=4\r\nx=4/2\r\nx=2\r\n' >"$work/raw"
expect "raw lines" 0 "$work/raw" -- --raw '2*x=4'

printf "Solution of 'x=sin(x)+1'\nx = sin(x) + 1\n<=>  - sin(x) + x = 1\n<=> x = 1.93456\n" >"$work/numeric"
expect "numeric step" 0 "$work/numeric" -- 'x=sin(x)+1'

printf "Solution of '-x=4'\n - x = 4\n<=> x = -4\n<=> x = -4\n" >"$work/minus"
expect "equation after --" 0 "$work/minus" -- -- '-x=4'

cat >"$work/json" <<'JSON'
{"code":0,"equation":"2*x=4","lines":["2*x=4","x=4/2","x=2"],"x":{"im":0.0,"re":2.0}}
{"code":28,"equation":"x=1/0","lines":["x=1/0","ERROR 28: Division by '0' is not possible."],"x":null}
{"code":0,"equation":"x^2+1=0","lines":["x^2+1=0","x^2=0-1","x^2=-1","x^2=-1","x=(-1)^(1/2)","x=(-1)^0.5","x=1*sqr(-1)"],"x":{"im":1.0,"re":0.0}}
{"code":0,"equation":"a*x=1","lines":["a*x=1","x=1/a"],"x":null}
JSON
expect "json, an error among them" 1 "$work/json" -- --json '2*x=4' 'x=1/0' 'x^2+1=0' 'a*x=1'

# --verify: the residual of the printed (six-digit) root is small, and none
# is claimed where x has no numeric value.
"$cli" --verify 'x=sin(x)+1' 'a*x=b' >"$work/out"
if ! grep -Eq '^Residual: [0-9.]+e-0[5-9]$' <(sed -n 5p "$work/out") ||
   [ "$(sed -n 9p "$work/out")" != "Residual: none (the last line is not x = one number)" ]; then
  echo "FAIL verify lines"; cat "$work/out"; failures=$((failures + 1))
fi
"$cli" --json --verify 'x^2-5*x+6=0' 'x=1/0' >"$work/out"
if ! grep -q '"residual":0.0,' <(sed -n 1p "$work/out") || ! grep -q '"residual":null,' <(sed -n 2p "$work/out"); then
  echo "FAIL verify json"; cat "$work/out"; failures=$((failures + 1))
fi

# Standard input: one equation per line, blank lines skipped, CR LF accepted.
printf '2*x=4\n\n  \t\r\nx=2\r\n' | "$cli" --raw >"$work/out"
printf '2*x=4\r\nx=4/2\r\nx=2\r\nx=2\r\n' >"$work/stdin"
if ! cmp -s "$work/out" "$work/stdin"; then echo "FAIL stdin"; failures=$((failures + 1)); fi

# Equation files hold the text alone; -f may be repeated.
printf '2 * x = 4' >"$work/a.vql"
printf 'x=2' >"$work/b.vql"
printf '2*x=4\r\nx=4/2\r\nx=2\r\nx=2\r\n' >"$work/files"
expect "equation files" 0 "$work/files" -- --raw -f "$work/a.vql" -f "$work/b.vql"
# -f takes one file: an equation behind it is an equation, solved before the files.
printf 'x=2\r\n2*x=4\r\nx=4/2\r\nx=2\r\n' >"$work/mixed"
expect "file then equation" 0 "$work/mixed" -- --raw -f "$work/a.vql" 'x=2'

printf 'ERROR 12: CHARACTER 1: Number follows illegal character '"'x'"'.\r\n' >"$work/syntax"
expect "input error" 1 "$work/syntax" -- --raw '2x=4'
expect "unknown option" 2 "" -- --bogus
expect "raw and json together" 2 "" -- --raw --json 'x=2'
expect "missing file" 2 "" -- -f "$work/none.vql"

"$cli" --help >"$work/out"; status=$?
for word in --raw --json --verify --file "Exit status" "standard input"; do
  grep -q -- "$word" "$work/out" || { echo "FAIL help lacks $word"; failures=$((failures + 1)); }
done
[ "$status" -eq 0 ] || { echo "FAIL help status $status"; failures=$((failures + 1)); }

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all calvora-cli checks passed"
