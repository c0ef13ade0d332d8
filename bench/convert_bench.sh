#!/usr/bin/env bash
# Times geodatum-convert 2 over a generated file of Brazil-like points, on one thread and on the
# default number of threads, beside PROJ's cct doing the same abridged Molodensky shift when it
# is installed: repetitions interleaved in one run, so that other load on the machine falls on
# every contender alike. Prints the median wall time, points per second, the ratios, the median
# processor time (user and system, which other load disturbs less) and the peak resident memory
# of each.
#
# Usage: [DECIMALS=N] bench/convert_bench.sh [BUILD_DIR] [RUNS] [POINTS] [FORMAT]
# FORMAT own (the default) times the program's own format; csv times column mode on a CSV of the
# same points with a header and an ID column (--delimiter ,), beside the own format on one
# thread and cct on the blank-separated points; official times --from SAD69 --to SIRGAS2000 on
# the CSV beside PROJ's cs2cs doing the same with the same grids (PROJ_DATA set to them). The
# points have 9 decimals, or DECIMALS.
# BASELINE=/path/to/an/older/geodatum-convert adds that build (run without options) as a
# contender, to compare before and after a change.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-5}
points=${3:-1000000}
format=${4:-own}
[[ $format == own || $format == csv || $format == official ]] ||
    { echo "convert_bench: FORMAT is own, csv or official, not '$format'" >&2; exit 2; }
decimals=${DECIMALS:-9}
command=$build/cli/geodatum-convert
[[ -x $command ]] || { echo "convert_bench: no $command; build the target geodatum-convert" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "convert_bench: needs GNU time for the peak memory (apt-get install time)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_points.py" "$points" "$work/points.txt" "$decimals"
if [[ $format != own ]]; then
    python3 "$here/make_points.py" "$points" "$work/points.csv" csv "$decimals"
fi

python3 - "$command" "$work" "$runs" "$points" "${BASELINE:-}" "$format" "$build" <<'PY'
import filecmp, os, shutil, statistics, subprocess, sys, time

command, work, runs, points, baseline, form, build = (
    sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5], sys.argv[6],
    sys.argv[7])
source = os.path.join(work, "points.txt")
table = os.path.join(work, "points.csv")

# Row 2 of the table, SAD/69 to WGS84: da = 6378137 - 6378160, df = 1/298.257223563 - 1/298.25.
# The file holds latitude, longitude, height; cct takes longitude first (columns 2, 1, 3) and a
# fourth column for the time, which the file has not.
molodensky = ["+proj=molodensky", "+a=6378160", "+rf=298.25", "+da=-23",
              "+df=-8.120448973664152e-08", "+dx=-66.87", "+dy=4.37", "+dz=-38.52", "+abridged"]

def out(name):
    return os.path.join(work, name + ".out")

environment = {}
if form == "official":
    systems = ["--from", "SAD69", "--to", "SIRGAS2000"]
    contenders = [
        ("geodatum --threads 1", [command, "--threads", "1"] + systems + [table, out("one")]),
        ("geodatum (default)", [command] + systems + [table, out("default")]),
    ]
    if baseline:
        contenders.append(("baseline", [baseline] + systems + [table, out("baseline")]))
elif form == "csv":
    contenders = [
        ("geodatum --threads 1", [command, "--threads", "1", "--delimiter", ",", "2", table,
                                  out("one")]),
        ("geodatum (default)", [command, "--delimiter", ",", "2", table, out("default")]),
        ("own format, 1 thread", [command, "--threads", "1", "2", source, out("own")]),
    ]
    if baseline:
        contenders.append(("baseline", [baseline, "--delimiter", ",", "2", table,
                                        out("baseline")]))
else:
    contenders = [
        ("geodatum --threads 1", [command, "--threads", "1", "2", source, out("one")]),
        ("geodatum (default)", [command, "2", source, out("default")]),
    ]
    if baseline:
        contenders.append(("baseline", [baseline, "2", source, out("baseline")]))
cct = shutil.which("cct") if form != "official" else None
cs2cs = shutil.which("cs2cs") if form == "official" else None
if cs2cs:
    # The same grids as geodatum's, the most accurate operation that covers each point; latitude,
    # longitude and height in and out, as EPSG orders them.
    environment["PROJ_DATA"] = os.path.join(build, "share/geodatum/grids") + ":/usr/share/proj"
    contenders.append(("cs2cs -d 8", ["sh", "-c", 'exec "$0" -d 8 EPSG:4618 EPSG:4674 "$1" >"$2"',
                                      cs2cs, source, out("cs2cs")]))
if cct:
    contenders.append(("cct -d 10", [cct, "-c", "2,1,3,4", "-d", "10", "-o", out("cct")] +
                       molodensky + [source]))

wall = {name: [] for name, _ in contenders}
cpu = {name: [] for name, _ in contenders}
memory = {name: 0 for name, _ in contenders}
for run in range(runs):
    # Each repetition starts with another contender.
    for name, argv in contenders[run % len(contenders):] + contenders[:run % len(contenders)]:
        report = os.path.join(work, "time.txt")
        start = time.perf_counter()
        status = subprocess.run(["/usr/bin/time", "-o", report, "-f", "%U %S %M"] + argv,
                                env=dict(os.environ, **environment)).returncode
        wall[name].append(time.perf_counter() - start)
        if status != 0:
            sys.exit("convert_bench: %s failed" % name)
        with open(report) as measured:
            user, system, kib = measured.read().split()[-3:]
        cpu[name].append(float(user) + float(system))
        memory[name] = max(memory[name], int(kib))

for other in ["default", "baseline"][: 2 if baseline else 1]:
    if not filecmp.cmp(out("one"), out(other), shallow=False):
        sys.exit("convert_bench: %s output differs from --threads 1" % other)
with open(out("one"), "rb") as lines:
    count = sum(block.count(b"\n") for block in iter(lambda: lines.read(1 << 20), b""))
header = 1 if form != "own" else 0
if count != points + header:
    sys.exit("convert_bench: %d output lines for %d points" % (count, points))

kinds = {"own": "own format", "csv": "CSV, column mode", "official": "CSV, SAD69 to SIRGAS2000"}
print("points %d (%s), %d decimals, %d interleaved runs each, %d processors" % (
    points, kinds[form], int(os.environ.get("DECIMALS", "9")), runs, os.cpu_count()))
reference = "cct -d 10" if cct else "cs2cs -d 8" if cs2cs else "geodatum --threads 1"
print("%-22s %9s %11s %8s %9s %13s" % ("", "median s", "points/s", "vs " + reference.split()[0],
                                        "CPU s", "peak memory"))
medians = {name: statistics.median(times) for name, times in wall.items()}
for name, _ in contenders:
    print("%-22s %9.3f %11.0f %7.2fx %9.3f %9d KiB" % (
        name, medians[name], points / medians[name], medians[reference] / medians[name],
        statistics.median(cpu[name]), memory[name]))
print("default threads vs one: %.2fx" % (medians["geodatum --threads 1"] / medians["geodatum (default)"]))
PY
