#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The check and the numerical search against an independent judge at 50 digits: the
# benchmark corpus, the golden inputs and random equations solved by calvora-cli --json,
# then judged by bench/verdict/truth.py. No value may be accepted that is not a root, no
# numerical solution may be listed that is not one, and a root may be refused only where
# tests/verdict/known.txt names the equation and why; roots the search missed are listed.
# Usage: verdict_test.sh CALVORA_CLI ENGINE_DUMP SOURCE_ROOT [RANDOM_COUNT]
set -euo pipefail
cli=$1 dump=$2 root=$3 count=${4:-3000}
python=/usr/bin/python3
if ! "$python" -c 'import mpmath' 2>/dev/null; then
  echo "SKIP: Debian's python3-mpmath is not installed"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  cat "$root/bench/data/equations.txt"
  grep -h '^EQ ' "$root"/tests/data/golden/*.txt | cut -c4-
  "$dump" equations "$count" 20270101
} >"$work/equations"
"$cli" --json <"$work/equations" >"$work/solved.jsonl" || true
# What the syntax check refuses (errors 2 to 23: a number beyond 10^18, say) is no equation.
"$python" -c '
import json, sys
for line in sys.stdin:
    if not 2 <= json.loads(line)["code"] <= 23:
        sys.stdout.write(line)
' <"$work/solved.jsonl" >"$work/equations.jsonl"
"$python" "$root/bench/verdict/truth.py" --json-summary --jobs "$(nproc)" <"$work/equations.jsonl" >"$work/summary.json"
"$python" - "$work/summary.json" "$root/tests/verdict/known.txt" <<'PY'
import json, sys
summary = json.load(open(sys.argv[1]))
known = {}
for line in open(sys.argv[2], encoding="utf-8"):
    line = line.rstrip("\n")
    if not line or line.startswith("#"):
        continue
    kind, equation = line.split(" ", 1)
    known.setdefault(kind, set()).add(equation)
failures = 0
def fail(text):
    global failures
    failures += 1
    print("FAIL " + text)
m = summary["matrix"]
print("verdict against truth:", json.dumps(m))
print("solutions:", json.dumps(summary["solutions"]))
print("without an accepted value:", json.dumps(summary["unaccepted"]))
for kind in ("accepted-nonroot", "accepted-undefined", "bad-numerical", "refused-root"):
    for item in summary["lists"].get(kind, []):
        if item["equation"] not in known.get(kind, set()):
            fail(f"{kind}: {item['equation']}  x = {item.get('x')}")
# A root the judge reaches from the start points where the search found none is reported,
# not failed: the judge also takes for roots points where left minus right only tends to 0
# (x=x-378.24^x far to the left), which have none.
for item in summary["lists"].get("missed", []):
    print(f"missed: {item['equation']}  x = {item.get('x')}")
if summary["matrix"]["holds"]["root"] < 1000:
    fail("fewer than 1000 accepted roots: the judge or the solver did not run")
sys.exit(1 if failures else 0)
PY
