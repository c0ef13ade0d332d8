#!/usr/bin/env bash
# Unpacks geodatum's Debian package into a throw-away root and uses it from there as an installed
# program: the version, a conversion with the table, an official conversion with the bundled grids
# found beside the installed program, the manual pages, the icons and the documents, and the
# official window with its desktop entry, and the Python package for Debian's python3.
# Usage: tests/package/check_package.sh PACKAGE.deb VERSION
set -euo pipefail
deb="$1"
version="$2"
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() {
    echo "check_package: $*" >&2
    exit 1
}

dpkg-deb -x "$deb" "$root"
[ "$(dpkg-deb -f "$deb" Package)" = geodatum ] || fail "package name"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version"
[ "$(basename "$deb")" = "geodatum_${version}_$(dpkg --print-architecture).deb" ] || fail "file name"
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libqt6widgets6 libproj25 libgdal32 proj-data; do
    [[ "$depends" == *"$library"* ]] || fail "Depends lacks $library: $depends"
done

convert="$root/usr/bin/geodatum-convert"
[ -x "$root/usr/bin/geodatum" ] || fail "no window program"
[ -x "$root/usr/bin/geodatum-official" ] || fail "no official window program"
[ "$("$convert" --version)" = "geodatum-convert $version" ] || fail "--version: $("$convert" --version)"

# The table, bit for bit as ever: the worked example of the program's own format.
printf -- '-30.5 -51.25 100\r\n' >"$root/in.txt"
"$convert" --threads 1 2 "$root/in.txt" "$root/out.txt"
[ "$(cat "$root/out.txt")" = $'-30.5005 -51.2505 103.397\r' ] || fail "table conversion: $(cat "$root/out.txt")"

# The official operation at Sao Paulo, inside the agency's SAD69 grid, which must be found in
# the package's own share/geodatum/grids and named by the report.
printf -- '-23.55,-46.63\n' >"$root/sp.csv"
"$convert" --from SAD69 --to SIRGAS2000 --report "$root/sp.csv" "$root/sp_out.csv" \
    2>"$root/report.txt" || fail "official conversion: $(cat "$root/report.txt")"
grep -q 'br_ibge_SAD69_003.tif\|5528' "$root/report.txt" || fail "report names no grid: $(cat "$root/report.txt")"
[ "$(wc -l <"$root/sp_out.csv")" -eq 1 ] || fail "official output: $(cat "$root/sp_out.csv")"

# The same point as a GIS layer declaring SAD69, through the package's own layers module.
printf '%s' '{"type":"FeatureCollection","crs":{"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::4618"}},"features":[{"type":"Feature","properties":{"id":1},"geometry":{"type":"Point","coordinates":[-46.63,-23.55]}}]}' >"$root/sp.geojson"
"$convert" --to SIRGAS2000 --report "$root/sp.geojson" "$root/sp.gpkg" 2>"$root/layers.txt" ||
    fail "layer conversion: $(cat "$root/layers.txt")"
grep -q "layer 'sp': 1 vertex" "$root/layers.txt" || fail "layer report: $(cat "$root/layers.txt")"

# The Python package, imported by Debian's python3 from the unpacked tree alone: the grids found
# from the package's own folder in the same tree (the build tree's are not reachable from there),
# the official operation through the SAD69 grid, the version the command's.
[[ "$depends" == *python3-numpy* ]] || fail "Depends lacks python3-numpy: $depends"
recommends="$(dpkg-deb -f "$deb" Recommends)"
for name in python3-pandas python3-geopandas; do
    [[ "$recommends" == *"$name"* ]] || fail "Recommends lacks $name: $recommends"
done
python_dir="$root/usr/lib/python3/dist-packages"
python_check="$(cd "$root" && PYTHONPATH="$python_dir" PYTHONNOUSERSITE=1 /usr/bin/python3 -c '
import geodatum
r = geodatum.transform("SAD69", "SIRGAS2000", lat=-23.55, lon=-46.63)
print(geodatum.__file__)
print(geodatum.__version__)
print(r.operations[r.operation].parameters)
' 2>&1)" || fail "Python package: $python_check"
mapfile -t python_lines <<<"$python_check"
[ "${python_lines[0]}" = "$python_dir/geodatum/__init__.py" ] || fail "Python imported ${python_lines[0]}"
[ "${python_lines[1]}" = "$version" ] || fail "Python package version: ${python_lines[1]}"
[[ "${python_lines[2]}" == *br_ibge_SAD69_003.tif ]] || fail "Python package grid: $python_check"

for file in usr/share/man/man1/geodatum.1.gz usr/share/man/man1/geodatum-convert.1.gz \
    usr/share/icons/hicolor/48x48/apps/geodatum.png \
    usr/share/icons/hicolor/scalable/apps/geodatum.svg \
    usr/share/applications/geodatum.desktop usr/share/doc/geodatum/copyright \
    usr/share/man/man1/geodatum-official.1.gz usr/share/applications/geodatum-official.desktop \
    usr/share/icons/hicolor/48x48/apps/geodatum-official.png \
    usr/share/icons/hicolor/scalable/apps/geodatum-official.svg \
    usr/share/doc/geodatum/LICENSE usr/share/doc/geodatum/README.grids.md \
    usr/share/geodatum/grids/br_ibge_SAD69_003.tif usr/share/geodatum/grids/SHA256SUMS \
    usr/lib/geodatum/geodatum-official.so \
    usr/lib/geodatum/geodatum-layers.so; do
    [ -s "$root/$file" ] || fail "missing $file"
done
zcat "$root/usr/share/man/man1/geodatum-convert.1.gz" | grep -q '^\.TH "geodatum-convert" "1"' ||
    fail "geodatum-convert.1 is not a section 1 manual page"
grep -qx 'Icon=geodatum' "$root/usr/share/applications/geodatum.desktop" || fail "desktop icon"
official_entry="$root/usr/share/applications/geodatum-official.desktop"
grep -qx 'Icon=geodatum-official' "$official_entry" || fail "official desktop icon"
grep -qx 'Exec=geodatum-official' "$official_entry" || fail "official desktop command"
grep -qx 'Name\[pt_BR\]=Geodatum — conversão oficial' "$official_entry" || fail "official name"
if command -v desktop-file-validate >/dev/null; then
    [ -z "$(desktop-file-validate "$official_entry")" ] || fail "official desktop entry"
fi
echo "check_package: $(basename "$deb") installs and runs"
