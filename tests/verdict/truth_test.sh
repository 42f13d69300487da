#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The judge of the solver's answers, bench/verdict/truth.py, on hand-made
# answers whose truth is known:
#   sample.jsonl    a root, a refused non-root, an accepted non-root, an
#                   undefined value, numerical solutions right and wrong,
#                   answers without an accepted value (missed roots and
#                   three with no root at all, where f tends to 0 far out),
#                   symbolic, unreadable, unchecked
#   language.jsonl  one value per line, each claimed to hold, whose truth
#                   depends on how the equation is read (signs, left-
#                   associative powers, the branches of Log, sqr and the
#                   inverse functions, number forms, undefined operations,
#                   roots on a cut and at a branch point, a root 50 digits
#                   cannot write apart from x); "expect" says root,
#                   nonroot, undefined or unreadable
# and the --list output, the worker pool, the time cap and the exit status.
#
#   tests/verdict/truth_test.sh
set -u

here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
truth="$top/bench/verdict/truth.py"
py=/usr/bin/python3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

passed=0
failed=0
expect() {  # NAME ACTUAL EXPECTED
  if [ "$2" == "$3" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL: $1"
    echo "  got:      $2"
    echo "  expected: $3"
    failed=$((failed + 1))
  fi
}
# The value of a Python expression over the summary `s` in FILE.
get() {  # FILE EXPRESSION
  "$py" -c 'import json, sys; s = json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$1" "$2"
}

# ---------------------------------------------------------------- the sample
"$truth" --json-summary < "$here/sample.jsonl" > "$tmp/sample.json"
expect "sample: exit status" "$?" "0"
s="$tmp/sample.json"
expect "sample: objects" "$(get "$s" 's["objects"]')" "14"
expect "matrix: holds" "$(get "$s" '[s["matrix"]["holds"][t] for t in ("root", "nonroot", "undefined")]')" "[2, 1, 0]"
expect "matrix: fails" "$(get "$s" '[s["matrix"]["fails"][t] for t in ("root", "nonroot", "undefined")]')" "[0, 1, 0]"
expect "matrix: undefined" "$(get "$s" '[s["matrix"]["undefined"][t] for t in ("root", "nonroot", "undefined")]')" "[0, 0, 1]"
expect "x without check" "$(get "$s" '(s["x_without_check"], s["x_without_check_truth"]["root"])')" "(1, 1)"
expect "symbolic, unreadable, judge errors" "$(get "$s" '(s["symbolic"], s["unreadable"], s["errors"])')" "(1, 1, 0)"
expect "numerical solutions" "$(get "$s" '[s["solutions"]["numerical"][t] for t in ("root", "nonroot", "undefined")]')" "[1, 1, 0]"
expect "steps solutions" "$(get "$s" '[s["solutions"]["steps"][t] for t in ("root", "nonroot", "undefined")]')" "[1, 0, 0]"
expect "the wrong numerical solution listed" \
  "$(get "$s" '[(e["equation"], e["x"]["re"]) for e in s["lists"]["bad-numerical"]]')" "[('x=cos(x)', 0.75)]"
expect "the accepted non-root listed" \
  "$(get "$s" '[(e["equation"], e["x"]["re"]) for e in s["lists"]["accepted-nonroot"]]')" "[('x^2+1e8*x-1=0', 0.0)]"
expect "no refused root, no accepted undefined value" \
  "$(get "$s" '(s["lists"]["refused-root"], s["lists"]["accepted-undefined"])')" "([], [])"
# Without an accepted value: x=cos(x) (fails, a numerical solution given),
# log(12+5-0-x)=4-100 (undefined), x^3=7 (no x=number), ((x))=5 (an error
# code), a*x=1 (symbolic), x=sinx (unreadable), exp(x)=0, -x^x=x-x and
# 870^x=0 (no root at all). 3=4 has an error code but no x.
expect "without an accepted value" \
  "$(get "$s" '[s["unaccepted"][k] for k in ("total", "given-numerical", "symbolic", "unreadable", "error")]')" \
  "[9, 1, 1, 1, 0]"
expect "the missed roots" \
  "$(get "$s" 'sorted((e["equation"], round(e["x"]["re"], 12), e["x"]["im"]) for e in s["lists"]["missed"])')" \
  "[('((x))=5', 5.0, 0.0), ('x^3=7', $("$py" -c 'print(round(7 ** (1 / 3), 12))'), 0.0)]"

# --list: one equation a line, a tab, then x (for a missed case, the root).
"$truth" --list accepted-nonroot < "$here/sample.jsonl" > "$tmp/list.txt"
expect "--list accepted-nonroot" "$(cat "$tmp/list.txt")" "$(printf 'x^2+1e8*x-1=0\tx=0.0')"
"$truth" --list missed < "$here/sample.jsonl" | cut -c1-16 > "$tmp/list.txt"
expect "--list missed" "$(cat "$tmp/list.txt")" "$(printf 'x^3=7\tx=1.912931\n((x))=5\tx=5.0')"
# f tends to 0 far out, without a root: no point found there may pass.
"$truth" --list not-found < "$here/sample.jsonl" |
  grep -c -e '^exp(x)=0	x=null$' -e '^-x^x=x-x	x=null$' -e '^870^x=0	x=null$' > "$tmp/count.txt"
expect "exp(x)=0, -x^x=x-x, 870^x=0: no root found, none made up" "$(cat "$tmp/count.txt")" "3"
"$truth" --list fails-nonroot < "$here/sample.jsonl" > "$tmp/list.txt"
expect "--list fails-nonroot" "$(cat "$tmp/list.txt")" "$(printf 'x=cos(x)\tx=2.9381')"

# The default text summary carries the same matrix.
"$truth" < "$here/sample.jsonl" > "$tmp/text.txt"
expect "text summary: the holds row" "$(grep -E '^holds ' "$tmp/text.txt" | tr -s ' ')" "holds 2 1 0"

# ---------------------------------------------------------------- the language table
"$truth" --json-summary < "$here/language.jsonl" > "$tmp/language.json"
"$py" - "$here/language.jsonl" "$tmp/language.json" > "$tmp/language.txt" <<'EOF'
import json, sys
cases = [json.loads(line) for line in open(sys.argv[1]) if line.strip()]
s = json.load(open(sys.argv[2]))
def key(e):
    return (e["equation"], e["x"]["re"], e["x"]["im"])
got = {key(e): "nonroot" for e in s["lists"]["accepted-nonroot"]}
got.update({key(e): "undefined" for e in s["lists"]["accepted-undefined"]})
wrong = []
for c in cases:
    if c["expect"] == "unreadable":
        continue
    truth = got.get(key(c), "root")
    if truth != c["expect"]:
        wrong.append("%s at %r: %s, expected %s" % (c["equation"], (c["x"]["re"], c["x"]["im"]), truth, c["expect"]))
print("\n".join(wrong) if wrong else "all as expected")
roots = sum(c["expect"] == "root" for c in cases)
unreadable = sum(c["expect"] == "unreadable" for c in cases)
print(s["matrix"]["holds"]["root"] == roots, s["unreadable"] == unreadable, s["errors"])
EOF
expect "language table: every case" "$(head -n -1 "$tmp/language.txt")" "all as expected"
expect "language table: roots and unreadable counted" "$(tail -n 1 "$tmp/language.txt")" "True True 0"

# ---------------------------------------------------------------- workers, time cap
# Enough objects for the worker pool (64): the same findings as in one process.
cat "$here/sample.jsonl" "$here/language.jsonl" > "$tmp/many.jsonl"
"$truth" --json-summary --jobs 1 < "$tmp/many.jsonl" > "$tmp/one.json"
"$truth" --json-summary --jobs 3 < "$tmp/many.jsonl" > "$tmp/three.json"
expect "three workers give what one does" "$(cmp -s "$tmp/one.json" "$tmp/three.json" && echo same)" "same"
expect "both files in one run" "$(get "$tmp/one.json" '(s["objects"], s["matrix"]["holds"]["nonroot"])')" \
  "($(($(grep -c . "$here/sample.jsonl") + $(grep -c . "$here/language.jsonl"))), $(($(grep -c '"expect": "nonroot"' "$here/language.jsonl") + 1)))"

# A time cap far too short: what runs out of time is counted apart, and
# every value of x is still counted once.
"$truth" --json-summary --time-cap 0.0005 < "$here/sample.jsonl" > "$tmp/cap.json"
expect "time cap: each x once" \
  "$(get "$tmp/cap.json" 'sum(sum(r.values()) for r in s["matrix"].values()) + s["x_without_check"] + s["x_timed_out"] + s["x_out_of_range"]')" \
  "6"
expect "time cap: something timed out" "$(get "$tmp/cap.json" 's["x_timed_out"] >= 1')" "True"

# ---------------------------------------------------------------- exit status
printf '{"equation":"x=1","code":0,"lines":["x=1"],"x":null}\nnot json\n' | "$truth" > /dev/null 2> "$tmp/err.txt"
expect "malformed line: exit status" "$?" "2"
expect "malformed line: named" "$(grep -c 'line 2' "$tmp/err.txt")" "1"
printf '{"equation":"x=1","lines":["x=1"],"x":null}\n' | "$truth" > /dev/null 2>&1
expect "no code: exit status" "$?" "2"
printf '{"equation":"x=1","code":0,"lines":["x=1"],"x":{"re":1,"im":0},"check":"maybe"}\n' | "$truth" > /dev/null 2>&1
expect "unknown check: exit status" "$?" "2"
"$truth" --list no-such-class < "$here/sample.jsonl" > /dev/null 2>&1
expect "unknown class: exit status" "$?" "2"
printf '' | "$truth" --json-summary > "$tmp/empty.json"
expect "empty input: exit status" "$?" "0"
expect "empty input: no objects" "$(get "$tmp/empty.json" 's["objects"]')" "0"
# A build from before the three-way check: "verified" stands for it.
printf '{"equation":"2*x=4","code":0,"lines":["2*x=4","x=2"],"x":{"re":2.0,"im":0.0},"verified":true}\n' |
  "$truth" --json-summary > "$tmp/old.json"
expect "old build: verified true counts as holds" "$(get "$tmp/old.json" 's["matrix"]["holds"]["root"]')" "1"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
