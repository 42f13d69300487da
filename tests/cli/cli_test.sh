#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# calvora-cli end to end: output forms, input sources, exit codes, failed output, and every
# example of the README and the manual page.
# Usage: cli_test.sh PATH_TO_CALVORA_CLI SOURCE_ROOT VERSION
set -u
# The messages follow the locale unless told otherwise: the checks below expect English.
export LC_ALL=C.UTF-8
cli=$(realpath "$1") source_root=$2 version=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL $*"; failures=$((failures + 1)); }

# row NAME STATUS STDOUT STDIN STDERR -- ARGS...
#   runs calvora-cli with ARGS and STDIN (a file; "" is /dev/null) and checks the exit
#   status, stdout byte for byte against the file STDOUT ("" leaves it unchecked) and
#   stderr against the extended regular expression STDERR ("" demands it empty, "." any).
#   A run that takes more than 20 seconds counts as hung.
row() {
  local name=$1 status=$2 expected=$3 input=${4:-/dev/null} err=$5
  shift 6
  timeout 20 "$cli" "$@" >"$work/out" 2>"$work/err" <"$input"
  local got=$?
  if [ "$got" -ne "$status" ]; then
    fail "$name: exit status $got, expected $status"; head -c 600 "$work/err"
  elif [ -n "$expected" ] && ! cmp -s "$work/out" "$expected"; then
    fail "$name: output differs"; diff "$expected" "$work/out" | head -20
  elif [ -z "$err" ] && [ -s "$work/err" ]; then
    fail "$name: unexpected standard error"; head -c 600 "$work/err"
  elif [ -n "$err" ] && ! grep -Eq -- "$err" "$work/err"; then
    fail "$name: standard error does not match /$err/"; head -c 600 "$work/err"
  fi
}
# The raw output of one equation given on the command line, as a file.
raw_of() { "$cli" --raw -- "$1" >"$work/$2"; }

printf "Solution of '2*x=4'\n2 * x = 4\n<=> x = 4/2\n<=> x = 2\n" >"$work/block"
printf '2*x=4\r\nx=4/2\r\nx=2\r\n' >"$work/raw"
printf "Solution of 'x=sin(x)+1'\nx = sin(x) + 1\n<=>  - sin(x) + x = 1\n<=> x = 1.93456\n" >"$work/numeric"
printf "Solution of '-x=4'\n - x = 4\n<=> x = -4\n<=> x = -4\n" >"$work/minus"
cat >"$work/json" <<'JSON'
{"check":"holds","code":0,"equation":"2*x=4","lines":["2*x=4","x=4/2","x=2"],"solutions":[{"found":"steps","im":0.0,"re":2.0}],"verified":true,"x":{"im":0.0,"re":2.0}}
{"check":null,"code":28,"equation":"x=1/0","lines":["x=1/0","ERROR 28: Division by '0' is not possible."],"solutions":[],"verified":null,"x":null}
{"check":"holds","code":0,"equation":"x^2+1=0","lines":["x^2+1=0","x^2=0-1","x^2=-1","x^2=-1","x=(-1)^(1/2)","x=(-1)^0.5","x=1*sqr(-1)"],"solutions":[{"found":"steps","im":1.0,"re":0.0}],"verified":true,"x":{"im":1.0,"re":0.0}}
{"check":null,"code":0,"equation":"a*x=1","lines":["a*x=1","x=1/a"],"solutions":[],"verified":null,"x":null}
JSON
# A final value that does not satisfy its equation: the check line, then the root found
# numerically, exit status 0; without one, exit status 1.
cat >"$work/check" <<'BLOCK'
Solution of 'x=cos(x)'
x = cos(x)
<=> x = sqr(1 - sin(x) ^ 2)
<=> x ^ 2 = 1 - sin(x) ^ 2
<=> sin(x) ^ 2 + x ^ 2 = 1
<=> x = 2.48689 - 1.80936 * sqr( - 1)
Check: x = 2.48689-1.80936*sqr(-1) does not satisfy the equation (left - right = 4.97377-3.61872*sqr(-1)).
Numerical solution: x = 0.739085 (checked).
BLOCK
printf "L\xc3\xb6sung von 'sqr(x)=-2'\nsqr(x) = -2\n<=> sqr(x) = -2\n<=> x = ( - 2) ^ 2\n<=> x = 4\nProbe: x = 4 erf\xc3\xbcllt die Gleichung nicht (links - rechts = 4): sqr nimmt den Wert -2 nie an.\n" >"$work/check_de"
cat >"$work/undefined" <<'BLOCK'
Solution of 'log(12+5-0-x)=4-100'
log(12 + 5 - 0 - x) = 4 - 100
<=> log(17 - 0 - x) = 4 - 100
<=> log(17 - x) = 4 - 100
<=> log(17 - x) = -96
<=> 17 - x = exp( - 96)
<=> 17 - x = 0
<=>  - x = 0 - 17
<=>  - x = -17
<=>  - x = -17
<=> x = - - 17
<=> x = 17
Check: the equation is not defined at x = 17 (logarithm of 0).
BLOCK
cat >"$work/not_alone" <<'BLOCK'
Solution of 'x^5+3*x^3+7=0'
x ^ 5 + 3 * x ^ 3 + 7 = 0
<=> 3 * x ^ 3 + x ^ 5 = 0 - 7
<=> 3 * x ^ 3 + x ^ 5 = -7
<=> 3 * x ^ 3 + x ^ 5 = -7
Numerical solution: x = -1.17013 (checked).
BLOCK
printf 'x=cos(x)\r\nx=sqr(1-sin(x)^2)\r\nx^2=1-sin(x)^2\r\nsin(x)^2+x^2=1\r\nx=2.48689-1.80936*sqr(-1)\r\n' >"$work/check_raw"
# --explain: every line after the first followed by its reason.
cat >"$work/explain" <<'BLOCK'
Solution of '2*x=4'
2 * x = 4
<=> x = 4/2
      (inversion of *)
<=> x = 2
      (evaluation: product of numbers (/))
BLOCK
cat >"$work/explain_numeric" <<'BLOCK'
Solution of 'x=sin(x)+1'
x = sin(x) + 1
<=>  - sin(x) + x = 1
      (operand step: inversion of +, tidy pass, order pass)
<=> x = 1.93456
      (numeric step, iteration 18)
BLOCK
printf 'x=a+a\r\nx=a*2\r\n      (simplification rule 5: x+x \xe2\x86\x92 x*2, with a as x)\r\nx=1/0\r\nERROR 28: Division by '"'0'"' is not possible.\r\n      (error 28 ended the solve)\r\n' >"$work/explain_raw"
printf "L\xc3\xb6sung von '2*x=4'\n2 * x = 4\n<=> x = 4/2\n      (Umkehrung von *)\n<=> x = 2\n      (Auswertung: Produkt von Zahlen (/))\n" >"$work/explain_de"
printf 'ERROR 12: CHARACTER 1: Number follows illegal character '"'x'"'.\r\n' >"$work/syntax"
printf 'ERROR 3: Equation line contains more than 255 characters.\r\n' >"$work/too_long"
printf 'calvora-cli %s\n' "$version" >"$work/version"

# Equation files hold the text alone; -f takes one file and may be repeated.
printf '2 * x = 4' >"$work/a.vql"
printf 'x=2' >"$work/b.vql"
printf 'x=2\0+3' >"$work/zero.vql_bytes"
printf '2*x=4\r\nx=4/2\r\nx=2\r\nx=2\r\n' >"$work/files"
printf 'x=2\r\n2*x=4\r\nx=4/2\r\nx=2\r\n' >"$work/mixed"
printf 'x=2\r\n' >"$work/b_only"
mkdir "$work/folder"
mkfifo "$work/fifo"
ln -s /dev/zero "$work/zero.vql"
truncate -s 2G "$work/sparse.vql"

# The cut that must not happen: 130 ones (519 characters with blanks, 261 without) are
# too long for the solver; 600 blanks in front of an equation change nothing.
ones=$(printf '1 + %.0s' $(seq 129))1
blanks=$(printf '%600s' '')
# Standard input: one equation per line, blank lines skipped, CR LF accepted, a zero
# byte removed like any control byte, and a last line without its line feed.
printf '2*x=4\n\n  \t\r\nx=2\r\n' >"$work/stdin_lines"
printf '2*x=4\r\nx=4/2\r\nx=2\r\nx=2\r\n' >"$work/stdin_raw"
printf 'x=2\0+3\nx=2' >"$work/stdin_zero"
raw_of 'x=2+3' zero_want && raw_of 'x=2' x2 && cat "$work/x2" >>"$work/zero_want"
# A line of 6 MB gets its answer, as does the short line behind it.
{ printf 'x='; head -c 3000000 /dev/zero | tr '\0' '1' | sed 's/1/1+/g'; printf '1\nx=2\n'; } >"$work/stdin_long"
cat "$work/too_long" "$work/x2" >"$work/long_want"

#   name                                 status stdout            stdin              stderr
row "default block"                      0 "$work/block"      ""                 "" -- '2*x=4'
row "blanks removed before solving"      0 "$work/block"      ""                 "" -- ' 2 * x = 4 '
row "600 blanks before the equation"     0 "$work/block"      ""                 "" -- "$blanks 2*x=4"
row "raw lines"                          0 "$work/raw"        ""                 "" -- --raw '2*x=4'
row "numeric step"                       0 "$work/numeric"    ""                 "" -- 'x=sin(x)+1'
row "equation after --"                  0 "$work/minus"      ""                 "" -- -- '-x=4'
row "json, an error among them"          1 "$work/json"       ""                 "" -- --json '2*x=4' 'x=1/0' 'x^2+1=0' 'a*x=1'
row "input error"                        1 "$work/syntax"     ""                 "" -- --raw '2x=4'
row "261 characters are not cut to 255"  1 "$work/too_long"   ""                 "" -- --raw "x=$ones"
row "standard input lines"               0 "$work/stdin_raw"  "$work/stdin_lines" "" -- --raw
row "zero byte on standard input"        0 "$work/zero_want"  "$work/stdin_zero" "" -- --raw
row "a line of megabytes"                1 "$work/long_want"  "$work/stdin_long" "" -- --raw
row "equation files"                     0 "$work/files"      ""                 "" -- --raw -f "$work/a.vql" -f "$work/b.vql"
row "a zero byte in a file, removed"     0 "$work/zero_want"  ""                 "" -- --raw -f "$work/zero.vql_bytes" -f "$work/b.vql"
row "file then equation"                 0 "$work/mixed"      ""                 "" -- --raw -f "$work/a.vql" 'x=2'
row "missing file, the rest solved"      1 "$work/b_only"     ""                 "File '.*none\.vql' cannot be opened" -- --raw -f "$work/none.vql" -f "$work/b.vql"
row "a folder is no equation file"       1 ""                 ""                 "cannot be opened" -- -f "$work/folder"
row "a FIFO is not waited for"           1 ""                 ""                 "cannot be opened" -- -f "$work/fifo"
row "a link to /dev/zero is not read"    1 ""                 ""                 "cannot be opened" -- -f "$work/zero.vql"
row "a 2 GB file is not read"            1 ""                 ""                 "cannot be opened" -- -f "$work/sparse.vql"
row "unknown option"                     2 ""                 ""                 "." -- --bogus
row "raw and json together"              2 ""                 ""                 "." -- --raw --json 'x=2'
row "version from the build"             0 "$work/version"    ""                 "" -- --version
row "usage errors name the program"      2 ""                 ""                 "^calvora-cli: .*--bogus" -- --bogus
row "a missing file says why"            1 ""                 ""                 "none[.]vql' cannot be opened: No such file or directory" -- -f "$work/none.vql"
row "a folder says why"                  1 ""                 ""                 "cannot be opened: Is a directory" -- -f "$work/folder"
row "an unknown language is named"       1 ""                 ""                 "^calvora-cli: no language 'Klingon'" -- --language Klingon 'x='
row "check line under a non-solution"    0 "$work/check"      ""                 "" -- 'x=cos(x)'
row "check line in German"               1 "$work/check_de"   ""                 "" -- --language Deutsch 'sqr(x)=-2'
row "raw output has no check line"       0 "$work/check_raw"  ""                 "" -- --raw 'x=cos(x)'
row "not defined at the final value"     1 "$work/undefined"  ""                 "" -- 'log(12+5-0-x)=4-100'
row "x not alone, solved numerically"    0 "$work/not_alone"  ""                 "" -- 'x^5+3*x^3+7=0'
# --all: the other inverses' blocks and the list of every solution; exit status 0 when the
# list holds one. German texts; JSON with every entry and the refused values.
printf "All solutions:\nx = 1 (solution 2)\nx = 4 does not satisfy the equation: squaring added it\n" >"$work/all_sqr"
printf "Solution 2 of 'x^2=4'\nx ^ 2 = 4\n<=> x = -4 ^ (1/2)\n<=> x = -4 ^ 0.5\n<=> x = -2\n<=> x = -2\nAll solutions:\nx = -2 (solution 2)\nx = 2 (steps)\n" >"$work/all_square"
printf "Alle L\xc3\xb6sungen:\nKeine L\xc3\xb6sung gefunden.\n" >"$work/all_none_de"
"$cli" --all 'sqr(x)+x-2=0' | sed -n '/^All solutions:/,$p' >"$work/all_sqr_got"
cmp -s "$work/all_sqr" "$work/all_sqr_got" || { fail "--all sqr(x)+x-2=0"; diff "$work/all_sqr" "$work/all_sqr_got"; }
"$cli" --all 'x^2=4' | sed -n '/^Solution 2/,$p' >"$work/all_square_got"
cmp -s "$work/all_square" "$work/all_square_got" || { fail "--all x^2=4"; diff "$work/all_square" "$work/all_square_got"; }
"$cli" --all --language Deutsch 'x=x+1' | sed -n '/^Alle/,$p' >"$work/all_none_got"
cmp -s "$work/all_none_de" "$work/all_none_got" || { fail "--all in German"; diff "$work/all_none_de" "$work/all_none_got"; }
"$cli" --all 'x=x+1' >/dev/null; [ $? -eq 1 ] || fail "--all without a solution must exit 1"
"$cli" --all 'sqr(x)=x-2' >/dev/null || fail "--all with a solution in the list must exit 0"
# Without --all nothing changes: the first block of --all is the plain output.
"$cli" 'x^2-5*x+6=0' >"$work/plain_block"
"$cli" --all 'x^2-5*x+6=0' | head -c "$(wc -c <"$work/plain_block")" | cmp -s - "$work/plain_block" || fail "--all changed the first block"
"$cli" --all --json 'sqr(x)+x-2=0' 'sin(x)=0.5' >"$work/all_json"
grep -q '"refused":\[{"block":1,"im":0.0,"re":4.0,"squared":true}\]' "$work/all_json" || fail "--all --json refused"
grep -q '"solutions":\[{"block":2,"found":"branch","im":0.0,"re":1.0' "$work/all_json" || fail "--all --json branch"
grep -q '"period":{"im":0.0,"re":6.283185307179586}' "$work/all_json" || fail "--all --json period"
"$cli" --all --json --explain 'x^2=4' | grep -q '"steps":\[{"line":"x^2=4","why":null},{"line":"x=-4^(1/2)","why":{"text":"inversion of ^"}}' || fail "--all --json --explain steps of a further block"

row "explain"                            0 "$work/explain"    ""                 "" -- --explain '2*x=4'
row "explain the numeric step"           0 "$work/explain_numeric" ""            "" -- --explain 'x=sin(x)+1'
row "explain raw, a rule and an error"   1 "$work/explain_raw" ""                "" -- --explain --raw 'x=a+a' 'x=1/0'
row "explain in German"                  0 "$work/explain_de" ""                 "" -- --explain --language Deutsch '2*x=4'

# Full precision: "x" and the residual come from the solver's value store, the printed
# line keeps six digits. asn(2) = pi/2 - 1.3169578969248166i; 2^(1/3) = 1.2599210498948732.
"$cli" --json --verify 'sin(x)=2' 'x^3=2' >"$work/out"
part() { sed -n "${1}s/.*\"$2\":\([^,}]*\).*/\1/p" "$work/out"; }
near() { awk -v got="$1" -v want="$2" 'BEGIN { d = got - want; if (d < 0) d = -d; exit !(got != "" && d <= 1e-15 * (want < 0 ? -want : want)) }'; }
near "$(part 1 re)" 1.5707963267948966 && near "$(part 1 im)" -1.3169578969248166 &&
  near "$(part 2 re)" 1.2599210498948732 && [ "$(part 2 im)" = 0.0 ] ||
  { fail "full-precision x"; cat "$work/out"; }
[ "$(grep -Ec '"residual":(0\.0|[0-9.]+e-1[5-9]),' "$work/out")" -eq 2 ] || { fail "full-precision residual"; cat "$work/out"; }
grep -q '"lines":\[[^]]*"x=1.25992"\]' "$work/out" || fail "the printed line keeps six digits"

# --verify: a numeric root checks out at full precision, and none is claimed where x has
# no numeric value. In --raw the residual line ends in CR LF like every other line.
"$cli" --verify 'x=sin(x)+1' 'a*x=b' >"$work/out"
[ "$(sed -n 5p "$work/out")" = "Residual: 1.32313e-07" ] &&
  [ "$(sed -n 9p "$work/out")" = "Residual: none (the last line is not x = one number)" ] ||
  { fail "verify lines"; cat "$work/out"; }
"$cli" --json --verify 'x^2-5*x+6=0' 'x=1/0' >"$work/out"
grep -q '"residual":0.0,' <(sed -n 1p "$work/out") && grep -q '"residual":null,' <(sed -n 2p "$work/out") ||
  { fail "verify json"; cat "$work/out"; }
"$cli" --raw --verify '2*x=4' 'a*x=b' >"$work/out"
[ "$(grep -c $'\r$' "$work/out")" -eq "$(wc -l <"$work/out")" ] && grep -q $'^Residual: 0\r$' "$work/out" ||
  { fail "raw verify line ends"; od -c "$work/out" | tail -5; }

# A failed write is an error; a reader that goes away ends the program by SIGPIPE, silently.
"$cli" '2*x=4' >/dev/full 2>"$work/err"; status=$?
[ "$status" -eq 1 ] && grep -q 'cannot write standard output: No space left' "$work/err" ||
  fail "output to /dev/full: status $status, $(cat "$work/err")"
"$cli" '2*x=4' >&- 2>"$work/err"; status=$?
[ "$status" -eq 1 ] && grep -q 'cannot write standard output' "$work/err" ||
  fail "closed output: status $status, $(cat "$work/err")"
"$cli" --version >/dev/full 2>/dev/null && fail "--version to /dev/full succeeded"
"$cli" --help >/dev/full 2>/dev/null && fail "--help to /dev/full succeeded"
yes 'x=2' | head -n 300000 >"$work/many"
"$cli" --raw <"$work/many" 2>"$work/err" | head -c 1 >/dev/null; status=${PIPESTATUS[0]}
[ "$status" -eq 141 ] && [ ! -s "$work/err" ] || fail "reader gone: status $status, $(cat "$work/err")"

# Standard input is read with a bound: a line of 300 MB of zero bytes leaves the memory
# small, and the equation behind it is still solved. (A sanitizer build reserves far more
# address space than any limit would allow.)
if ldd "$cli" 2>/dev/null | grep -q 'lib[at]san'; then limit=unlimited; else limit=200000; fi
(ulimit -v "$limit"; { head -c 300000000 /dev/zero; printf '\nx=2\n'; } | "$cli" --raw >"$work/out" 2>"$work/err")
status=$?
[ "$status" -eq 0 ] && cmp -s "$work/out" "$work/x2" || fail "300 MB of zero bytes: status $status, $(head -c 300 "$work/err")"

# Another program can hand over one equation at a time and read its answer before the next.
coproc SOLVER { "$cli" --raw; }
echo 'x=2' >&"${SOLVER[1]}"
if IFS= read -r -t 10 answer <&"${SOLVER[0]}"; then
  [ "$answer" = $'x=2\r' ] || fail "answer to a waiting writer: '$answer'"
else
  fail "no answer before the next equation"
fi
eval "exec ${SOLVER[1]}>&-"
wait "$SOLVER_PID"

# Without --language the messages take the language of LC_ALL, LC_MESSAGES or LANG, in
# that order, as the window's first start does; the locale need not be installed.
[ "$(env -u LC_ALL -u LC_MESSAGES LANG=de_DE.UTF-8 "$cli" --raw 'x=')" = "$(printf 'FEHLER 9: ZEICHEN 2: Nach dem Operator '"'='"' fehlen Zeichen.\r')" ] ||
  fail "LANG=de_DE.UTF-8 gives no German message"
[ "$(LC_ALL=C LANG=de_DE.UTF-8 "$cli" --raw 'x=' | head -c 5)" = "ERROR" ] || fail "LC_ALL=C does not win over LANG"

# Output does not depend on the locale: the same bytes under a decimal-comma locale.
if locale -a 2>/dev/null | grep -qix 'de_DE.utf-\?8'; then
  for args in "x=1/4" "--json x=sin(x)+1 x^3=2" "--verify x=2.5*x-1.5" "--raw --verify x=1/3"; do
    # shellcheck disable=SC2086 # the words of each case are separate arguments
    LC_ALL=C "$cli" --language English $args >"$work/c" 2>&1
    # shellcheck disable=SC2086
    LC_ALL=de_DE.UTF-8 "$cli" --language English $args >"$work/de" 2>&1
    cmp -s "$work/c" "$work/de" || { fail "decimal-comma locale changes '$args'"; diff "$work/c" "$work/de" | head; }
  done
  grep -q '0.25' <(LC_ALL=de_DE.UTF-8 "$cli" 'x=1/4') || fail "x=1/4 under de_DE.UTF-8"
else
  echo "SKIP decimal-comma locale: de_DE.UTF-8 is not generated on this machine"
fi

# --json --explain: every object holds the documented fields and no others, "steps" has
# one entry per line, and every reason has the fields of its kind.
if command -v node >/dev/null; then
  "$cli" --json --explain '2*x=4' '4=2*x' 'x=cos(x)' 'x^2-5*x+6=0' '2*(3+x)=x' 'x+1/x=3' 'x=a+a' \
    'x=1/0' '2x=4' 'x=sin(x)*2' >"$work/out"
  node -e '
    const fs = require("fs");
    const kinds = {
      rule: ["table", "number", "rule", "unknown"], inversion: ["operator"], swap: [], divisor: [],
      evaluation: ["operation", "operator"], function: ["operator"], operand: ["operator"],
      numeric: ["iteration"], error: ["error"],
    };
    const operations = ["zero", "one", "sign", "sum", "product", "power", "exponents", "function"];
    const seen = new Set();
    let bad = 0;
    const no = (why) => { console.log("FAIL json steps: " + why); bad++; };
    const lines = fs.readFileSync(process.argv[1], "utf8").trim().split("\n");
    if (lines.length !== 10) no(lines.length + " objects for 10 equations");
    for (const text of lines) {
      const o = JSON.parse(text);
      const keys = Object.keys(o).sort().join(",");
      if (keys !== "check,code,equation,lines,solutions,steps,verified,x") no("fields " + keys);
      if (o.verified !== null && typeof o.verified !== "boolean") no("verified " + o.verified);
      if (o.steps.length !== o.lines.length) no(o.equation + ": " + o.steps.length + " steps");
      o.steps.forEach((step, i) => {
        if (step.line !== o.lines[i]) no(o.equation + ": step " + i + " is not its line");
        if (i === 0) { if (step.why !== null) no(o.equation + ": a reason for the first line"); return; }
        const w = step.why;
        if (!w || !(w.kind in kinds)) { no(o.equation + ": line " + i + " kind " + (w && w.kind)); return; }
        seen.add(w.kind);
        const want = ["kind", "order", "text", "tidy"].concat(kinds[w.kind]).sort().join(",");
        if (Object.keys(w).sort().join(",") !== want) no(o.equation + ": fields " + Object.keys(w));
        if (typeof w.text !== "string" || !w.text || typeof w.tidy !== "boolean" || typeof w.order !== "boolean")
          no(o.equation + ": text, tidy or order of line " + i);
        if (w.kind === "rule" && (!["simplification", "expansion", "completion"].includes(w.table) ||
            !Number.isInteger(w.number) || w.number < 1 || !w.rule.includes(" \u2192 ") || !/^[a-z]$/.test(w.unknown)))
          no(o.equation + ": rule " + JSON.stringify(w));
        if (w.kind === "evaluation" && !operations.includes(w.operation)) no(o.equation + ": operation " + w.operation);
        if (w.kind === "numeric" && !(w.iteration >= 1 && w.iteration <= 128)) no("iteration " + w.iteration);
        if (w.kind === "error" && w.error !== o.code) no(o.equation + ": error " + w.error);
      });
    }
    for (const k of ["rule", "inversion", "swap", "divisor", "evaluation", "function", "operand", "numeric", "error"])
      if (!seen.has(k)) no("no reason of kind " + k);
    process.exit(bad ? 1 : 0);
  ' "$work/out" || fail "json steps"
else
  echo "SKIP json steps: node is not installed"
fi

"$cli" --help >"$work/out"; status=$?
for word in --raw --json --verify --explain --file --version "Exit status" "standard input"; do
  grep -q -- "$word" "$work/out" || fail "help lacks $word"
done
[ "$status" -eq 0 ] || fail "help status $status"

# Every example of the README and of the manual page runs, in a folder holding the files
# they name, and prints what the example shows. An example that shows nothing must succeed
# without a word on standard error.
examples=$work/examples
mkdir "$examples"
printf '2*x=4\nx^2-5*x+6=0\nsin(x)=2\n' >"$examples/equations.txt"
printf 'x^2-5*x+6=0' >"$examples/saved.vql"
cp "$examples/saved.vql" "$examples/quadratic.vql"
printf 'x^3=2' >"$examples/other.vql"
cp "$examples/other.vql" "$examples/cubic.vql"
mkdir "$work/bin" && ln -s "$cli" "$work/bin/calvora-cli"
# Prints each example as a command line, then the lines it shows, then a line "%%".
readme_examples() {
  awk '/^    \$ calvora-cli/ { if (n) print "%%"; n = 1; print substr($0, 7); next }
       n && /^    / && !/^    \$/ { print substr($0, 5); next }
       n { print "%%"; n = 0 }
       END { if (n) print "%%" }' "$source_root/README.md"
}
man_examples() {
  awk '/^\.EX/ { ex = 1; next } /^\.EE/ { if (n) print "%%"; ex = 0; n = 0; next }
       ex && /^\$ calvora/ { if (n) print "%%"; n = 1; print substr($0, 3); next }
       ex && n { print }' "$source_root/data/man/calvora-cli.1" | sed 's/\\-/-/g'
}
count=0
while IFS= read -r command; do
  : >"$work/shown"
  while IFS= read -r line && [ "$line" != "%%" ]; do printf '%s\n' "$line" >>"$work/shown"; done
  count=$((count + 1))
  # The example's command line, run as a shell would run it (pipes, redirections).
  (cd "$examples" && PATH="$work/bin:$PATH" bash -c "$command") >"$work/got" 2>"$work/err" </dev/null
  status=$?
  # A page shows no carriage return: the CR LF of --raw is compared as a line end.
  sed -i 's/\r$//' "$work/got"
  if [ -s "$work/shown" ]; then
    cmp -s "$work/shown" "$work/got" || { fail "example '$command' prints otherwise"; diff "$work/shown" "$work/got" | head; }
  elif [ "$status" -ne 0 ] || [ -s "$work/err" ]; then
    fail "example '$command': status $status, $(head -c 300 "$work/err")"
  fi
done < <(readme_examples; man_examples)
[ "$count" -ge 8 ] || fail "only $count examples found in the README and the manual page"
jsonl=$examples/solutions.jsonl
[ -f "$jsonl" ] && [ "$(grep -c '^{"check":[a-z"]*,"code":[0-9]*,"equation":.*}$' "$jsonl")" -eq 3 ] || fail "the README's JSON example wrote no three objects"

if [ "$failures" -ne 0 ]; then echo "$failures failure(s)"; exit 1; fi
echo "all calvora-cli checks passed"
