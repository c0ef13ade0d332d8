#!/usr/bin/python3
"""Times geodatum.transform SAD69 -> SIRGAS2000 beside pyproj on the same points, same grids.

Usage: PYTHONPATH=build/python /usr/bin/python3 bench/python_bench.py [POINTS] [RUNS]

pyproj (Debian's python3-pyproj) searches proj-data's folder and the project's grids folder
(build/share/geodatum/grids, or GEODATUM_GRIDS), the network off, and converts
with Transformer.from_crs("EPSG:4618", "EPSG:4674"). The contenders run interleaved, RUNS times
each (3 by default), on POINTS points (a million by default) spread over the agency's SAD69
grid; the medians are printed with the points a second and the ratio to pyproj, and the largest
distance between the two answers as a check that both used the grid.
"""

import os
import statistics
import sys
import time

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))


def main():
    points = int(sys.argv[1]) if len(sys.argv) > 1 else 1_000_000
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    grids = os.environ.get("GEODATUM_GRIDS",
                           os.path.join(HERE, "..", "build", "share", "geodatum", "grids"))
    import pyproj
    import geodatum

    pyproj.network.set_network_enabled(False)
    pyproj.datadir.set_data_dir("/usr/share/proj")
    pyproj.datadir.append_data_dir(os.path.abspath(grids))

    rng = np.random.default_rng(27)
    lat = rng.uniform(-27.0, -15.0, points)
    lon = rng.uniform(-52.0, -40.0, points)

    proj = pyproj.Transformer.from_crs("EPSG:4618", "EPSG:4674")
    one = geodatum.Transformer("SAD69", "SIRGAS2000", threads=1)
    two = geodatum.Transformer("SAD69", "SIRGAS2000", threads=2)
    contenders = {
        "pyproj Transformer.transform": lambda: proj.transform(lat, lon),
        "geodatum, 1 thread": lambda: one.transform(lat=lat, lon=lon),
        "geodatum, 2 threads": lambda: two.transform(lat=lat, lon=lon),
    }
    # One warm-up each: grids read, pages touched, the second thread's converter cloned.
    for convert in contenders.values():
        convert()
    times = {name: [] for name in contenders}
    for _ in range(runs):
        for name, convert in contenders.items():
            start = time.perf_counter()
            convert()
            times[name].append(time.perf_counter() - start)

    proj_lat, proj_lon = proj.transform(lat, lon)
    r = one.transform(lat=lat, lon=lon)
    geod = pyproj.Geod(ellps="GRS80")
    _, _, distance = geod.inv(proj_lon, proj_lat, r.lon, r.lat)
    used = {r.operations[k].code: int(np.count_nonzero(r.operation == k))
            for k in np.unique(r.operation)}

    base = statistics.median(times["pyproj Transformer.transform"])
    print(f"{points:,} points SAD69 -> SIRGAS2000, {runs} interleaved runs, medians; "
          f"processors: {os.cpu_count()}, load average {os.getloadavg()[0]:.1f}")
    print(f"geodatum's operations: {used}")
    print(f"largest distance between pyproj's answer and geodatum's: {distance.max():.3e} m")
    print(f"{'contender':32} {'seconds':>8} {'points/s':>12} {'vs pyproj':>10}")
    for name, values in times.items():
        median = statistics.median(values)
        print(f"{name:32} {median:8.3f} {points / median:12,.0f} {base / median:9.2f}x")


if __name__ == "__main__":
    main()
