#!/usr/bin/env bash
# Times geodatum-convert over a GeoPackage of SAD69 points converted to SIRGAS 2000, on one
# thread and on the default number of threads, beside column mode on the same points' CSV (the
# speed a layer conversion is measured against) and GDAL's ogr2ogr reprojecting the same
# GeoPackage with the same grids (PROJ_DATA set to them): repetitions interleaved in one run, so
# that other load on the machine falls on every contender alike. Prints the median wall time,
# points per second, the ratios to geodatum on one thread, the median processor time (user and
# system) and the peak resident memory of each.
#
# Both write the GeoPackage's spatial index: geodatum-convert packs its R-tree in one pass once
# the features are written, where GDAL 3.6 inserts them into SQLite's R-tree one by one when the
# layer is closed, which dominates ogr2ogr's time. ogr2ogr without the index (-lco
# SPATIAL_INDEX=NO) is timed too, as the speed of GDAL's reading and writing alone.
#
# Usage: bench/layers_bench.sh [BUILD_DIR] [RUNS] [POINTS]
# The environment variables RUNS and POINTS stand in for the arguments left out (5, 1000000).
# Needs GDAL's command-line tools (apt-get install gdal-bin) and GNU time.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
runs=${2:-${RUNS:-5}}
points=${3:-${POINTS:-1000000}}
command=$build/cli/geodatum-convert
[[ -x $command ]] || { echo "layers_bench: no $command; build the targets geodatum-convert and geodatum_layers_module" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "layers_bench: needs GNU time for the peak memory (apt-get install time)" >&2; exit 1; }
command -v ogr2ogr >/dev/null || { echo "layers_bench: needs ogr2ogr (apt-get install gdal-bin)" >&2; exit 1; }
command -v ogrinfo >/dev/null || { echo "layers_bench: needs ogrinfo (apt-get install gdal-bin)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/make_points.py" "$points" "$work/points.csv" csv
# The CSV's lat and lon become the points' geometry; id and h stay fields.
ogr2ogr -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -oo KEEP_GEOM_COLUMNS=NO \
    -a_srs EPSG:4618 -nln points "$work/points.gpkg" "$work/points.csv"

python3 - "$command" "$work" "$runs" "$points" "$build" <<'PY'
import os, re, statistics, subprocess, sys, time

command, work, runs, points, build = (
    sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
layers = os.path.join(work, "points.gpkg")
table = os.path.join(work, "points.csv")
systems = ["--from", "SAD69", "--to", "SIRGAS2000"]

def out(name, extension=".gpkg"):
    return os.path.join(work, name + extension)

# ogr2ogr finds the grids where cs2cs would: the build's, then the system's PROJ data.
grids = {"PROJ_DATA": os.path.join(build, "share/geodatum/grids") + ":/usr/share/proj"}
# Each contender: its name, its command, its environment and the output it writes.
contenders = [
    ("geodatum --threads 1", [command, "--threads", "1"] + systems + [layers, out("one")], {},
     out("one")),
    ("geodatum (default)", [command] + systems + [layers, out("default")], {}, out("default")),
    ("column mode, 1 thread", [command, "--threads", "1"] + systems + [table, out("csv", ".csv")],
     {}, out("csv", ".csv")),
    ("ogr2ogr", ["ogr2ogr", "-t_srs", "EPSG:4674", out("ogr2ogr"), layers], grids, out("ogr2ogr")),
    ("ogr2ogr, no index", ["ogr2ogr", "-t_srs", "EPSG:4674", "-lco", "SPATIAL_INDEX=NO",
                           out("noindex"), layers], grids, out("noindex")),
]

wall = {name: [] for name, _, _, _ in contenders}
cpu = {name: [] for name, _, _, _ in contenders}
memory = {name: 0 for name, _, _, _ in contenders}
for run in range(runs):
    # Each repetition starts with another contender.
    turn = run % len(contenders)
    for name, argv, environment, written in contenders[turn:] + contenders[:turn]:
        # ogr2ogr refuses to overwrite a dataset; every contender starts from no output.
        if os.path.exists(written):
            os.remove(written)
        report = os.path.join(work, "time.txt")
        start = time.perf_counter()
        status = subprocess.run(["/usr/bin/time", "-o", report, "-f", "%U %S %M"] + argv,
                                env=dict(os.environ, **environment)).returncode
        wall[name].append(time.perf_counter() - start)
        if status != 0:
            sys.exit("layers_bench: %s failed" % name)
        with open(report) as measured:
            user, system, kib = measured.read().split()[-3:]
        cpu[name].append(float(user) + float(system))
        memory[name] = max(memory[name], int(kib))

# Every GeoPackage written holds every point.
for name in ["one", "default", "ogr2ogr", "noindex"]:
    info = subprocess.run(["ogrinfo", "-so", "-al", out(name)], capture_output=True, text=True,
                          check=True).stdout
    count = re.search(r"Feature Count: (\d+)", info)
    if not count or int(count.group(1)) != points:
        sys.exit("layers_bench: %s holds %s features for %d points" % (
            out(name), count.group(1) if count else "no", points))

print("points %d (GeoPackage, SAD69 to SIRGAS2000), %d interleaved runs each, %d processors" % (
    points, runs, os.cpu_count()))
reference = "geodatum --threads 1"
print("%-22s %9s %11s %9s %9s %13s" % ("", "median s", "points/s", "vs 1 thr", "CPU s",
                                        "peak memory"))
medians = {name: statistics.median(times) for name, times in wall.items()}
for name, _, _, _ in contenders:
    print("%-22s %9.3f %11.0f %8.2fx %9.3f %9d KiB" % (
        name, medians[name], points / medians[name], medians[reference] / medians[name],
        statistics.median(cpu[name]), memory[name]))
print("layers on one thread vs column mode on one thread: %.2f of its speed" % (
    medians["column mode, 1 thread"] / medians[reference]))
PY
