"""Writes Brazil's outline for the official window's locator from Natural Earth's 1:110m countries.

The countries are those Debian's python3-geopandas ships (Natural Earth, public domain); the
outline is the exterior ring of Brazil's polygon, one vertex a line as longitude and latitude in
degrees, the ring closed (the last vertex repeats the first). Run from the repository's top:

    /usr/bin/python3 official_ui/outline/make_outline.py > official_ui/outline/brazil_outline.txt
"""

import hashlib
import sys

import geopandas

COUNTRIES = (
    "/usr/lib/python3/dist-packages/geopandas/datasets/naturalearth_lowres/naturalearth_lowres.shp"
)
COMMAND = (
    "/usr/bin/python3 official_ui/outline/make_outline.py > official_ui/outline/brazil_outline.txt"
)


def main():
    countries = geopandas.read_file(COUNTRIES)
    brazil = countries[countries["name"] == "Brazil"].geometry
    if len(brazil) != 1 or brazil.iloc[0].geom_type != "Polygon":
        sys.exit("make_outline.py: Brazil is not one polygon in " + COUNTRIES)
    ring = list(brazil.iloc[0].exterior.coords)
    with open(COUNTRIES, "rb") as shapes:
        digest = hashlib.sha256(shapes.read()).hexdigest()
    out = sys.stdout
    out.write("# Brazil's outline: Natural Earth 1:110m Admin 0 countries (public domain), as\n")
    out.write("# shipped by Debian's python3-geopandas " + geopandas.__version__ + ".\n")
    out.write("# Source: " + COUNTRIES + "\n")
    out.write("# sha256 of the source: " + digest + "\n")
    out.write("# Made with: " + COMMAND + "\n")
    out.write("# One vertex a line: longitude latitude (degrees, WGS 84); the ring is closed.\n")
    for longitude, latitude in ring:
        out.write(f"{longitude:.6f} {latitude:.6f}\n")


if __name__ == "__main__":
    main()
