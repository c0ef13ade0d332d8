#!/usr/bin/env bash
# Times geodatum-convert 2 over a generated file of Brazil-like points: several runs, the
# median wall time, points per second and the peak resident memory.
#
# Usage: bench/convert_bench.sh [BUILD_DIR] [RUNS] [POINTS]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
points=${3:-1000000}
command=$build/cli/geodatum-convert
[[ -x $command ]] || { echo "convert_bench: no $command; build the target geodatum-convert" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_points.py" "$points" "$work/points.txt"

# Wall seconds of each run, and the user CPU seconds, which other load disturbs less.
python3 - "$command" "$work/points.txt" "$work/out.txt" "$runs" "$points" <<'PY'
import os, resource, statistics, subprocess, sys, time

command, source, target, runs, points = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4]), int(sys.argv[5])
times, cpu = [], []
for _ in range(runs):
    start = time.perf_counter()
    pid = os.posix_spawn(command, [command, "2", source, target], os.environ)
    _, status, usage = os.wait4(pid, 0)
    times.append(time.perf_counter() - start)
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("convert_bench: geodatum-convert failed")
    cpu.append(usage.ru_utime)
with open(target, "rb") as out:
    lines = sum(chunk.count(b"\n") for chunk in iter(lambda: out.read(1 << 20), b""))
if lines != points:
    sys.exit("convert_bench: %d output lines for %d points" % (lines, points))
median = statistics.median(times)
print("points          %d" % points)
print("runs            %s s" % " ".join("%.3f" % t for t in times))
print("median          %.3f s" % median)
print("points/second   %.0f" % (points / median))
print("user CPU        %.3f s (median)" % statistics.median(cpu))
PY

# Peak memory of the command alone: the rusage of a child spawned from Python also counts the
# interpreter it was forked from, so GNU time measures it when it is there.
if [[ -x /usr/bin/time ]]; then
    /usr/bin/time -o "$work/time.txt" -f "peak memory     %M KiB" "$command" 2 "$work/points.txt" "$work/out.txt"
    cat "$work/time.txt"
else
    echo "peak memory     unknown (apt-get install time)"
fi
