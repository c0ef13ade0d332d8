# The array API against the command: the same points through geodatum.transform and through
# geodatum-convert's column mode give the same doubles, the same refusals and the same operations.
#
# A fair exact comparison: the points are dyadic (multiples of 1/64 degree, 1/8 m), written in
# full with Decimal, so the command reads exactly the doubles the package is given (its extended
# reading is exact too). The command writes each result with 18 decimals (--decimals 18,18),
# correctly rounded. An official result is a double, and the text is within 5e-19 of it, far
# inside half a unit in its last place (3.6e-15 at 50 degrees, 4.7e-10 at 7e6 m), so float(text)
# must be that double exactly. A table result is extended, which the package rounds to double
# once: the double must be the extended value correctly rounded, for every value the text may
# stand for (within 5e-19 of it). That pins one double, or the two on either side of a midpoint
# when the extended value lies on one, as a height (a double plus a double's change) often does.
import os
import pickle
import subprocess
import sys
from decimal import Decimal

from fractions import Fraction

import numpy as np
import pytest

import geodatum

# SAD69 points over Brazil and beyond: inside the agency's grid, north-west of it (the published
# parameters) and out at sea or in Africa (no operation).
LATITUDES = np.arange(-33.0, 6.0, 189 / 64)
LONGITUDES = np.arange(-74.0, -30.0, 197 / 64)
GRID_LAT, GRID_LON = (a.ravel() for a in np.meshgrid(LATITUDES, LONGITUDES, indexing="ij"))
HEIGHTS = np.arange(GRID_LAT.size) * 9.125 - 100.0
EASTINGS, NORTHINGS = (a.ravel() for a in np.meshgrid(np.arange(166000.0, 834000.0, 41750.125),
                                                        np.arange(6.3e6, 9.9e6, 223456.5),
                                                        indexing="ij"))


def exact(value):
    return format(Decimal(float(value)), "f")


def rounds_from(value, text):
    """Whether the double value is a correct rounding of some number that text, a number
    correctly rounded to 18 decimals, may stand for."""
    written = Fraction(Decimal(text))
    return abs(Fraction(value) - written) <= Fraction(np.spacing(abs(value))) / 2 + Fraction(
        5, 10**19)


def command_conversion(command, source, target, first, second, h=None, method="official",
                       projected_source=False):
    """The command's column output on the points: {index: (first, second[, h])} for the converted
    points, {index: message} for the refused ones."""
    names = ["id", "E", "N"] if projected_source else ["id", "lat", "lon"]
    if h is not None:
        names.append("h")
    lines = [",".join(names)]
    for i in range(len(first)):
        fields = [str(i), exact(first[i]), exact(second[i])]
        if h is not None:
            fields.append(exact(h[i]))
        lines.append(",".join(fields))
    status, out, err = command("--from", source, "--to", target, "--method", method,
                               "--decimals", "18,18", "--keep-going", "--threads", "1", "-", "-",
                               stdin="\n".join(lines) + "\n")
    assert status in (0, 1), err
    converted = {}
    for line in out.splitlines()[1:]:
        fields = line.split(",")
        converted[int(fields[0])] = tuple(fields[1:])
    refused = {}
    for line in err.splitlines():
        prefix = "geodatum-convert: line "
        if line.startswith(prefix) and ": " in line[len(prefix):]:
            number, message = line[len(prefix):].split(": ", 1)
            refused[int(number) - 2] = message
    assert len(converted) + len(refused) == len(first), err
    return converted, refused


CASES = [
    # (source, target, method, coordinates, heights given)
    ("SAD69", "SIRGAS2000", "official", "geographic", True),
    ("SAD69/UTM23S", "SIRGAS2000", "official", "projected", False),
    ("SAD69", "SIRGAS2000/UTM22S", "official", "geographic", False),
    ("CA1961", "SIRGAS2000", "table", "geographic", True),
    ("WGS84", "SAD69", "table", "geographic", False),
]


@pytest.mark.parametrize("source,target,method,kind,with_h", CASES)
def test_arrays_equal_the_command_column_output(command, source, target, method, kind, with_h):
    projected = kind == "projected"
    first, second = (EASTINGS, NORTHINGS) if projected else (GRID_LAT, GRID_LON)
    h = HEIGHTS[: first.size] if with_h else None
    keywords = {"easting": first, "northing": second} if projected else {"lat": first,
                                                                          "lon": second}
    r = geodatum.transform(source, target, h=h, method=method, errors="nan", **keywords)
    converted, refused = command_conversion(command, source, target, first, second, h, method,
                                            projected)
    axes = ("easting", "northing") if target.endswith(("UTM22S", "UTM23S")) else ("lat", "lon")
    out_first, out_second = getattr(r, axes[0]), getattr(r, axes[1])
    assert converted and set(refused) == set(np.flatnonzero(~r.ok))
    for i, expected in converted.items():
        got = (out_first[i], out_second[i]) + ((r.h[i],) if with_h else ())
        if method == "official":
            assert got == tuple(float(text) for text in expected), (i, got, expected)
        else:
            assert all(rounds_from(*pair) for pair in zip(got, expected)), (i, got, expected)
        assert r.operation[i] >= 0
    for i, message in refused.items():
        assert np.isnan(out_first[i]) and np.isnan(out_second[i]) and r.operation[i] == -1
        # The command may add a hint for file users (--columns, --method table) after the reason.
        assert message.startswith(r.reason(i)), (r.reason(i), message)
    if with_h and method == "official":
        assert np.array_equal(r.h[r.ok], h[r.ok])  # operations between 2D systems keep heights


def test_distance_m_is_the_command_compare_column(command):
    lat, lon = GRID_LAT[::7], GRID_LON[::7]
    r = geodatum.transform("SAD69", "SIRGAS2000", lat=lat, lon=lon, compare=True, errors="nan")
    status, out, err = command("--from", "SAD69", "--to", "SIRGAS2000", "--compare",
                               "--keep-going", "--columns", "2,3", "-", "-",
                               stdin="".join(f"{i},{exact(a)},{exact(b)}\n"
                                             for i, (a, b) in enumerate(zip(lat, lon))))
    rows = [line.split(",") for line in out.splitlines()]
    assert len(rows) == np.count_nonzero(r.ok) > 10
    for fields in rows:
        i = int(fields[0])
        # The command writes 3 decimals, halves away from zero.
        assert abs(r.distance_m[i] - float(fields[3])) <= 0.0005, (i, r.distance_m[i], fields)
    # The official answer, not the table's, fills the coordinates.
    official = geodatum.transform("SAD69", "SIRGAS2000", lat=lat, lon=lon, errors="nan")
    assert np.array_equal(r.lat, official.lat, equal_nan=True)


# São Paulo and Manaus through the SAD69 grid (Manaus in its box, north-west of its described
# area), Rio Branco by the published parameters: the operation as the command's --report names it.
@pytest.mark.parametrize("lat,lon", [(-23.55, -46.63), (-3.1, -60.0), (-9.97, -67.81)])
def test_operation_per_point_is_the_one_the_command_reports(command, lat, lon):
    status, _, report = command("--from", "SAD69", "--to", "SIRGAS2000", "--report", "-", "-",
                                stdin=f"{lat},{lon}\n")
    assert status == 0, report
    r = geodatum.transform("SAD69", "SIRGAS2000", lat=[lat, -8.8], lon=[lon, 13.2], errors="nan")
    assert r.operation[1] == -1
    used = r.operations[r.operation[0]]
    assert report.startswith(f"1 point by {used.code} ({used.name})"), report
    # The command's report counts a point apart where the operation's accuracy is not stated.
    assert bool(r.outside_described[0]) == ("accuracy not stated there" in report), report
    assert not r.outside_described[1]


def test_a_corrego_alegre_1961_point_outside_the_grid_raises_or_is_nan_with_its_reason(command):
    lat, lon = [-23.55, -8.8, -23.5], [-46.63, -50.0, -46.5]
    with pytest.raises(geodatum.NotCoveredError) as raised:
        geodatum.transform("CA1961", "SIRGAS2000", lat=lat, lon=lon)
    error = raised.value
    assert isinstance(error, ValueError) and error.index == 1
    assert str(error) == (
        "point 1 (lat -8.8, lon -50.0): no operation from CA1961 to SIRGAS2000 covers the point "
        "latitude -8.8, longitude -50; operations tried: DERIVED_FROM(EPSG):5525 (Corrego Alegre "
        "1961 to SIRGAS 2000 (1))")

    r = geodatum.transform("CA1961", "SIRGAS2000", lat=lat, lon=lon, errors="nan")
    assert r.ok.tolist() == [True, False, True] and r.operation.tolist() == [0, -1, 0]
    assert np.isnan(r.lat[1]) and np.isnan(r.lon[1]) and not np.isnan(r.lat[0])
    assert r.reason(0) is None
    _, _, err = command("--from", "CA1961", "--to", "SIRGAS2000", "-", "-", stdin="-8.8,-50\n")
    assert err.startswith(f"geodatum-convert: line 1: {r.reason(1)};"), err
    # Never the point unchanged: the table's rows are asked for by name.
    table = geodatum.transform("CA1961", "SIRGAS2000", lat=-8.8, lon=-50.0, method="table")
    assert table.ok and table.lat != -8.8


@pytest.mark.parametrize("source,keywords,message", [
    ("SAD69", {"easting": 1.0, "northing": 2.0},
     "SAD69 is geographic: give lat= and lon=, not easting= and northing="),
    ("SAD69", {"lat": 1.0, "northing": 2.0},
     "SAD69 is geographic: give lat= and lon=, not northing="),
    ("SAD69", {"lat": 1.0}, "SAD69 is geographic: give lat= and lon= (lon= missing)"),
    ("SAD69/UTM23S", {"lat": -23.5, "lon": -46.5},
     "SAD69/UTM23S is projected: give easting= and northing=, not lat= and lon="),
])
def test_a_keyword_of_the_wrong_kind_is_refused(source, keywords, message):
    with pytest.raises(TypeError) as raised:
        geodatum.transform(source, "SIRGAS2000", **keywords)
    assert str(raised.value) == message


# A thread count is a whole number: 1.5 is not rounded, True is not one thread.
@pytest.mark.parametrize("threads,error", [(1.5, TypeError), (True, TypeError), ("2", TypeError),
                                           (-1, ValueError)])
def test_a_thread_count_that_is_no_count_is_refused(threads, error):
    with pytest.raises(error, match="threads must be"):
        geodatum.Transformer("SAD69", "SIRGAS2000", threads=threads)


def test_inputs_of_any_real_dtype_lists_scalars_and_shapes():
    lat = np.array([[-23.5, -22.0], [-15.0, -30.0]])
    lon = np.array([[-46.5, -43.0], [-47.75, -51.25]])
    r = geodatum.transform("SAD69", "SIRGAS2000", lat=lat, lon=lon)
    assert r.lat.shape == (2, 2) and r.lat.dtype == np.float64 and r.ok.all()
    assert r.operation.shape == (2, 2) and r.h is None and r.distance_m is None
    flat = geodatum.transform("SAD69", "SIRGAS2000", lat=lat.ravel().tolist(),
                              lon=lon.ravel().tolist())
    assert np.array_equal(flat.lat, r.lat.ravel())
    as_float32 = geodatum.transform("SAD69", "SIRGAS2000", lat=lat.astype(np.float32),
                                    lon=lon.astype(np.float32))
    assert np.array_equal(as_float32.lat, r.lat)  # these values are exact in float32
    integers = geodatum.transform("SAD69", "SIRGAS2000", lat=np.array([-23, -22]),
                                  lon=np.array([-46, -43]))
    assert integers.lat.tolist() == geodatum.transform("SAD69", "SIRGAS2000", lat=[-23.0, -22.0],
                                                       lon=[-46.0, -43.0]).lat.tolist()
    scalar = geodatum.transform("SAD69", "SIRGAS2000", lat=-23.5, lon=-46.5)
    assert type(scalar.lat) is float and scalar.lat == r.lat[0, 0] and scalar.ok is True
    assert type(scalar.operation) is int
    strided = geodatum.transform("SAD69", "SIRGAS2000", lat=lat[:, 0], lon=lon[:, 0])
    assert np.array_equal(strided.lat, r.lat[:, 0])
    with pytest.raises(ValueError, match=r"lat has the shape \(2, 2\) and lon \(4,\)"):
        geodatum.transform("SAD69", "SIRGAS2000", lat=lat, lon=lon.ravel())
    with pytest.raises(TypeError, match="must hold real numbers"):
        geodatum.transform("SAD69", "SIRGAS2000", lat=[1j], lon=[0.0])


def test_a_non_finite_input_raises_naming_its_index_or_is_nan():
    lat, lon = [-23.5, np.nan, -22.0], [-46.5, -43.0, np.inf]
    with pytest.raises(ValueError, match=r"^point 1 \(lat nan, lon -43.0\): the input is not a "
                                         r"finite number$") as raised:
        geodatum.transform("SAD69", "SIRGAS2000", lat=lat, lon=lon)
    assert not isinstance(raised.value, geodatum.NotCoveredError)
    for method in ("official", "table"):
        r = geodatum.transform("SAD69", "SIRGAS2000", lat=lat, lon=lon, method=method,
                               errors="nan")
        assert r.ok.tolist() == [True, False, False] and np.isnan(r.lat[1:]).all()
        assert r.reason(2) == "the input is not a finite number"
    with pytest.raises(ValueError, match="errors must be 'raise' or 'nan'"):
        geodatum.transform("SAD69", "SIRGAS2000", lat=lat, lon=lon, errors="ignore")


def test_results_are_identical_at_one_and_three_threads():
    # Enough points that three threads each convert a part with its own converter.
    n = 60_000
    rng = np.random.default_rng(27)
    lat = rng.uniform(-35.0, 7.0, n)
    lon = rng.uniform(-75.0, -30.0, n)
    h = rng.uniform(-50.0, 2000.0, n)
    for source, method in (("SAD69", "official"), ("CA1961", "official"), ("SAD69", "table")):
        one = geodatum.Transformer(source, "SIRGAS2000", method=method, compare=True, threads=1)
        three = geodatum.Transformer(source, "SIRGAS2000", method=method, compare=True,
                                     threads=3)
        a = one.transform(lat=lat, lon=lon, h=h, errors="nan")
        b = three.transform(lat=lat, lon=lon, h=h, errors="nan")
        assert 0 < np.count_nonzero(a.ok) < n or source == "SAD69"
        for name in ("lat", "lon", "h", "distance_m", "operation", "ok"):
            assert np.array_equal(getattr(a, name), getattr(b, name), equal_nan=True), name
        assert [a.reason(i) for i in range(0, n, 997)] == [b.reason(i) for i in range(0, n, 997)]


def test_systems_operations_tried_and_version_are_the_command_s(command):
    _, listing, _ = command("--systems")
    expected = [(line.split()[0], int(line.split()[1][5:])) for line in listing.splitlines()]
    assert [(s.name, s.epsg) for s in geodatum.systems()] == expected
    assert geodatum.systems()[0] == geodatum.System("SAD69", 4618, "SAD69", "geographic")

    _, text, _ = command("--operations", "CA1961", "SIRGAS2000")
    codes = [line.split()[1] for line in text.splitlines() if line[:1].isdigit()]
    t = geodatum.Transformer("Córrego Alegre 1961", "SIRGAS 2000")
    assert [op.code for op in t.operations_tried] == codes == ["DERIVED_FROM(EPSG):5525"]
    assert t.operations_tried[0].accuracy_m == 2.0
    assert t.operations_tried[0].parameters.endswith("br_ibge_CA61_003.tif")

    _, version, _ = command("--version")
    assert version.strip() == f"geodatum-convert {geodatum.__version__}"


@pytest.mark.parametrize("source,target,method,message", [
    ("SAD96", "SIRGAS2000", "official", "unknown system 'SAD96'"),
    ("SAD69(96)", "SIRGAS2000", "table", "the table has no system SAD69(96)"),
    ("CA1961", "CA1970-72", "table", "both are the same system there"),
    ("SAD69", "EPSG:4277", "official", "other than a ballpark one"),
])
def test_a_pair_the_command_refuses_is_refused(source, target, method, message):
    with pytest.raises(geodatum.Error, match=message.replace("(", r"\(").replace(")", r"\)")):
        geodatum.Transformer(source, target, method=method)


@pytest.mark.parametrize("text,unit,expected", [
    ("S 23 33 1.8 W 46 38 1.5", "degrees", (-23.5505, -46.63375)),
    ("-23,55; -46,63", "degrees", (-23.55, -46.63)),
    ("23°33'S 46°38'W", "degrees", (-23.55, -(46 + 38 / 60))),
    ("333291.957 7394507.743", "metres", (333291.957, 7394507.743)),
    # A spreadsheet's copied row: tab, decimal comma, line end; a third value is the height.
    ("-23,55\t-46,63\r\n", "degrees", (-23.55, -46.63)),
    ("-23.55 -46.63 760\n", "degrees", (-23.55, -46.63, 760.0)),
])
def test_parse_point_reads_what_the_point_field_takes(text, unit, expected):
    assert geodatum.parse_point(text, unit) == pytest.approx(expected, abs=1e-12)


@pytest.mark.parametrize("text,message", [
    ("-23.55", "type two values: latitude and longitude"),
    ("95 -46.63", "latitude out of range: 95"),
])
def test_parse_point_refuses_with_column_mode_s_reason(text, message):
    with pytest.raises(ValueError, match=message):
        geodatum.parse_point(text)


def test_a_transformer_pickles_by_its_names_and_options():
    t = geodatum.Transformer("SAD69/UTM23S", "SIRGAS2000", method="official", compare=False,
                             threads=2)
    copy = pickle.loads(pickle.dumps(t))
    assert repr(copy) == repr(t) == ("geodatum.Transformer('SAD69/UTM23S', 'SIRGAS2000', "
                                     "method='official', compare=False, threads=2)")
    e, n = EASTINGS[:50], NORTHINGS[:50]
    a = t.transform(easting=e, northing=n, errors="nan")
    b = copy.transform(easting=e, northing=n, errors="nan")
    assert np.array_equal(a.lat, b.lat, equal_nan=True) and a.ok.any()


def test_the_grids_come_from_the_package_never_from_proj_data(tmp_path):
    # An empty PROJ_DATA and the network on: a point in the grid still converts by the grid.
    script = ("import geodatum;"
              "r = geodatum.transform('SAD69', 'SIRGAS2000', lat=-23.55, lon=-46.63);"
              "print(r.operations[r.operation].parameters)")
    environment = dict(os.environ, PROJ_DATA=str(tmp_path), PROJ_LIB=str(tmp_path),
                       PROJ_NETWORK="ON")
    done = subprocess.run([sys.executable, "-c", script], env=environment, capture_output=True,
                          text=True, timeout=60)
    assert done.returncode == 0, done.stderr
    assert done.stdout.strip().endswith("br_ibge_SAD69_003.tif")
