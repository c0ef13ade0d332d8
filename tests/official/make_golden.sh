#!/usr/bin/env bash
# Writes tests/data/official_golden.txt: each case converted once by PROJ's own cs2cs with the
# project's grids, the exact command written above its result. Run from the project's root on
# a machine with proj-bin (not a dependency of the project); the tests only read the file.
set -euo pipefail

out=tests/data/official_golden.txt
env_prefix="PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF PROJ_DEBUG=3"

# from-name from-code to-name to-code first second height
cases=(
    "SAD69 EPSG:4618 SIRGAS2000 EPSG:4674 -23.55 -46.63 100"
    "SAD69 EPSG:4618 SIRGAS2000 EPSG:4674 -3.1 -60.0 0"
    "SAD69 EPSG:4618 SIRGAS2000 EPSG:4674 -9.97 -67.81 100"
    "SIRGAS2000 EPSG:4674 SAD69 EPSG:4618 -23.55 -46.63 750"
    "SAD69(96) EPSG:5527 SIRGAS2000 EPSG:4674 -15.8 -47.9 1100"
    "SAD69(96) EPSG:5527 SIRGAS2000 EPSG:4674 -9.97 -67.81 150"
    "CA1970-72 EPSG:4225 SIRGAS2000 EPSG:4674 -20.0 -45.0 800"
    "CA1970-72 EPSG:4225 SIRGAS2000 EPSG:4674 -33.5 -58.1 0"
    "CA1961 EPSG:5524 SIRGAS2000 EPSG:4674 -22.9 -43.2 10"
    "CA1970-72 EPSG:4225 WGS84 EPSG:4326 -20.0 -45.0 800"
    "SAD69 EPSG:4618 WGS84 EPSG:4326 -12.05 -77.04 150"
    "SAD69 EPSG:4618 WGS84 EPSG:4326 -23.55 -46.63 760"
    "SAD69 EPSG:4618 WGS84 EPSG:4326 -9.97 -67.81 150"
    "WGS84 EPSG:4326 SIRGAS2000 EPSG:4674 -23.55 -46.63 0"
    "EPSG:29192 EPSG:29192 EPSG:31982 EPSG:31982 674000 7186000 900"
    "EPSG:29192 EPSG:29192 SIRGAS2000 EPSG:4674 674000 7186000 900"
    "SAD69 EPSG:4618 EPSG:31983 EPSG:31983 -23.55 -46.63 760"
    "SIRGAS2000 EPSG:4674 EPSG:31983 EPSG:31983 -23.55 -46.63 760"
)

{
    echo "# Golden values of the official transformations, from PROJ 9.1.1's cs2cs with the bundled grids."
    echo "# Written by tests/official/make_golden.sh. Each case: the command, then"
    echo "# FROM TO FIRST SECOND HEIGHT | FIRST SECOND HEIGHT | operation cs2cs reported ('-' when it"
    echo "# had a single operation and named none). Coordinates in each system's own order, which for"
    echo "# these systems is latitude, longitude or easting, northing."
    for case in "${cases[@]}"; do
        read -r from from_code to to_code first second height <<<"$case"
        command="echo '$first $second $height' | $env_prefix cs2cs --no-ballpark -d 10 $from_code $to_code"
        output=$(bash -c "$command" 2>&1)
        result=$(grep -v '^Using' <<<"$output" | grep -v '^pj_' | tail -n 1 | tr '\t' ' ')
        operation=$(grep '^Using coordinate operation ' <<<"$output" | tail -n 1 |
            sed 's/^Using coordinate operation //' || true)
        echo "# $command"
        echo "$from $to $first $second $height | $result | ${operation:--}"
    done
} >"$out"
echo "wrote $out"
