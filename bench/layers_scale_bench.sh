#!/usr/bin/env bash
# Times geodatum-convert once over point layers of growing size (SAD69 to SIRGAS 2000, default
# threads), to show how the time and the peak resident memory grow with the features: a
# GeoPackage's packed spatial index holds its entries in memory up to a limit and goes through
# temporary files past it, so the time should grow about as the points do (no cliff at the limit)
# and the memory should stop growing. Prints each size's wall time, processor time, seconds a
# million points, peak memory, and each time over the previous size's.
#
# FORMAT=fgb writes FlatGeobuf instead, whose GDAL writer keeps every feature's index item in
# memory while it writes with its spatial index (the default).
#
# Usage: bench/layers_scale_bench.sh [BUILD_DIR] [POINTS]...
# POINTS default to 1000000 2000000 4000000; FORMAT (gpkg or fgb) to gpkg; KEEP=DIR keeps the
# input GeoPackages there, made once and used again by later runs.
# Needs GDAL's command-line tools (apt-get install gdal-bin) and GNU time.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=${1:-$here/../build}
shift || true
sizes=("$@")
[[ ${#sizes[@]} -gt 0 ]] || sizes=(1000000 2000000 4000000)
format=${FORMAT:-gpkg}
command=$build/cli/geodatum-convert
[[ -x $command ]] || { echo "layers_scale_bench: no $command; build the targets geodatum-convert and geodatum_layers_module" >&2; exit 1; }
[[ -x /usr/bin/time ]] || { echo "layers_scale_bench: needs GNU time (apt-get install time)" >&2; exit 1; }
command -v ogr2ogr >/dev/null || { echo "layers_scale_bench: needs ogr2ogr (apt-get install gdal-bin)" >&2; exit 1; }
command -v ogrinfo >/dev/null || { echo "layers_scale_bench: needs ogrinfo (apt-get install gdal-bin)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
inputs=${KEEP:-$work}
mkdir -p "$inputs"

printf '%s to %s, SAD69 to SIRGAS2000, one run each, %d processors\n' gpkg "$format" "$(nproc)"
printf '%10s %9s %9s %12s %13s %9s\n' points "wall s" "CPU s" "s/million" "peak memory" "vs prev"
previous=""
for points in "${sizes[@]}"; do
    input=$inputs/points-$points.gpkg
    if [[ ! -f $input ]]; then
        python3 "$here/make_points.py" "$points" "$work/points.csv" csv
        # The input needs no spatial index: the conversion reads it in order.
        ogr2ogr -oo X_POSSIBLE_NAMES=lon -oo Y_POSSIBLE_NAMES=lat -oo KEEP_GEOM_COLUMNS=NO \
            -a_srs EPSG:4618 -nln points -f GPKG -lco SPATIAL_INDEX=NO -gt 65536 "$input.part.gpkg" \
            "$work/points.csv"
        mv "$input.part.gpkg" "$input"
        rm -f "$work/points.csv"
    fi
    output=$work/out.$format
    rm -f "$output"
    /usr/bin/time -o "$work/time.txt" -f "%e %U %S %M" \
        "$command" --from SAD69 --to SIRGAS2000 "$input" "$output" >/dev/null
    read -r wall user system kib < <(tail -n 1 "$work/time.txt")
    # The output holds every point, and a GeoPackage's index every one of them.
    count=$(ogrinfo -so -al "$output" | sed -n 's/^Feature Count: //p')
    [[ $count == "$points" ]] || { echo "layers_scale_bench: $output holds $count features for $points points" >&2; exit 1; }
    if [[ $format == gpkg ]]; then
        indexed=$(python3 -c 'import sqlite3, sys
print(sqlite3.connect(sys.argv[1]).execute("SELECT count(*) FROM rtree_points_geom").fetchone()[0])' "$output")
        [[ $indexed == "$points" ]] || { echo "layers_scale_bench: the index of $output holds $indexed of $points points" >&2; exit 1; }
    fi
    ratio=$(python3 -c 'import sys; print("%.2fx" % (float(sys.argv[1]) / float(sys.argv[2])) if sys.argv[2] else "")' "$wall" "$previous")
    python3 -c 'import sys
points, wall, user, system, kib, ratio = sys.argv[1:]
print("%10d %9.2f %9.2f %12.2f %9d KiB %9s" % (int(points), float(wall), float(user) + float(system),
      float(wall) * 1e6 / int(points), int(kib), ratio))' "$points" "$wall" "$user" "$system" "$kib" "$ratio"
    previous=$wall
    rm -f "$output"
done
