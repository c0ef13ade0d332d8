#!/usr/bin/env bash
# Times what a run of geodatum-convert costs before its first point: a one-point file in the
# program's own format (which never loads PROJ) and --version; a one-point file between named
# systems on one thread and with --threads 64 (workers beyond the first are set up only for a
# piece they convert); and the peak resident memory of --threads 256 on that file. Repetitions
# are interleaved so that other load on the machine falls on every contender alike; prints the
# median wall time of each, the ratio of 64 threads to one, and the peak memory.
# The official runs include the check of the one grid SAD69 to SIRGAS 2000 reads (379 kB) against
# its published SHA-256, once per process: about 3 ms of the start (RelWithDebInfo, 2-core
# machine, interleaved with a build from before the check: 30.1 ms against 27.4 ms, and 49.0
# against 46.0 under other load).
#
# Usage: bench/start_bench.sh [BUILD_DIR] [RUNS]
# BASELINE=/path/to/an/older/geodatum-convert (placed where it finds its grids, for example in
# BUILD_DIR/cli) adds that build's figures, to compare before and after a change.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-30}
command=$build/cli/geodatum-convert
[[ -x $command ]] || { echo "start_bench: no $command; build the target geodatum-convert" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf -- '-30.5 -51.25 100\n' >"$work/one.txt"
printf -- '-23.55,-46.63\n' >"$work/one.csv"

python3 - "$command" "$work" "$runs" "${BASELINE:-}" <<'PY'
import os, resource, statistics, subprocess, sys, time

command, work, runs, baseline = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
own = os.path.join(work, "one.txt")
csv = os.path.join(work, "one.csv")
out = os.path.join(work, "out")
official = ["--from", "SAD69", "--to", "SIRGAS2000"]

builds = [("", command)] + ([("baseline ", baseline)] if baseline else [])
contenders = []
for label, program in builds:
    contenders += [
        (label + "own format, one point", [program, "--threads", "1", "2", own, out]),
        (label + "--version", [program, "--version"]),
        (label + "official, one point, 1 thread", [program, *official, "--threads", "1", csv, out]),
        (label + "official, one point, 64 threads", [program, *official, "--threads", "64", csv,
                                                     out]),
    ]

times = {name: [] for name, _ in contenders}
for _ in range(runs):
    for name, words in contenders:
        start = time.perf_counter()
        subprocess.run(words, check=True, stdout=subprocess.DEVNULL)
        times[name].append(time.perf_counter() - start)

width = max(len(name) for name in times)
for name, values in times.items():
    print(f"{name:<{width}}  {statistics.median(values) * 1000:8.2f} ms")
for label, _ in builds:
    one = statistics.median(times[label + "official, one point, 1 thread"])
    many = statistics.median(times[label + "official, one point, 64 threads"])
    print(f"{label}64 threads / 1 thread on one point: {many / one:.2f}x")

for label, program in builds:
    # Each child alone, so that the children's maximum resident set is this one's.
    pid = os.fork()
    if pid == 0:
        os.execv(program, [program, *official, "--threads", "256", csv, out])
    _, status, usage = os.wait4(pid, 0)
    if status != 0:
        sys.exit(f"start_bench: {program} --threads 256 failed")
    print(f"{label}peak memory, --threads 256, one point: {usage.ru_maxrss / 1024:.1f} MB")
PY
