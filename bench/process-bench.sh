#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The command line as a whole process: wall time of `calvora-cli --raw` solving
# the benchmark corpus from standard input, output to a file.
#
#   bench/process-bench.sh CLI [RUNS [ARG...]]   prints the minimum and the median of RUNS runs
#                                                (default 100); each ARG is passed to CLI too
#
# Each run starts a new process, so start-up, reading, solving and writing all count.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=$1
runs=${2:-100}
shift $(($# < 2 ? $# : 2))
corpus=$root/bench/data/equations.txt
python3 - "$cli" "$runs" "$corpus" "$@" <<'EOF'
import statistics, subprocess, sys, tempfile, time
cli, runs, corpus, extra = sys.argv[1], int(sys.argv[2]), sys.argv[3], sys.argv[4:]
times = []
with open(corpus, 'rb') as src, tempfile.TemporaryFile() as out:
    for _ in range(runs):
        src.seek(0)
        out.seek(0)
        start = time.perf_counter()
        subprocess.run([cli, '--raw', *extra], stdin=src, stdout=out, check=False)
        times.append((time.perf_counter() - start) * 1e3)
print(f"{' '.join([cli, *extra])}: {runs} runs, min {min(times):.2f} ms, median {statistics.median(times):.2f} ms")
EOF
