# The pandas and GeoPandas helpers: a frame converted as the command converts the same table
# (its values, its renamed header), the other columns and the index untouched; every vertex of a
# layer converted as the array API converts the same points.
import io
from decimal import Decimal

import numpy as np
import pandas as pd
import pytest

import geodatum
import geodatum.pandas

geopandas = pytest.importorskip("geopandas")
shapely_geometry = pytest.importorskip("shapely.geometry")
import geodatum.geopandas  # noqa: E402  (after GeoPandas is known to be there)

LAT = [-23.546875, -22.90625, -15.796875, -19.921875]
LON = [-46.625, -43.171875, -47.875, -43.9375]


def exact(value):
    return format(Decimal(float(value)), "f")


@pytest.mark.parametrize("columns,target", [
    (["id", "lat", "lon", "h", "name"], "SIRGAS2000/UTM23S"),
    (["ponto", "latitude", "longitude", "altura", "nome"], "SIRGAS2000/UTM23S"),
    (["station", "LAT", "LONG", "height", "name"], "SIRGAS2000/UTM23S"),
    (["id", "lat", "lon", "h", "name"], "SIRGAS2000"),
])
def test_a_frame_converts_as_the_command_converts_its_table(command, columns, target):
    key, lat, lon, h, name = columns
    df = pd.DataFrame({key: ["SP", "RJ", "DF", "BH"], lat: LAT, lon: LON,
                       h: [760.5, 11.5, 1172.0, 40.0], name: ["São Paulo", "Rio, RJ", "", "x"]},
                      index=pd.Index([7, 3, 11, 5], name="row"))
    out = geodatum.pandas.convert(df, "SAD69", target, lat=lat, lon=lon, h=h)

    text = ",".join(columns) + "\n" + "".join(
        f"{k},{exact(a)},{exact(b)},{exact(c)},\"{n}\"\n"
        for k, a, b, c, n in zip(df[key], df[lat], df[lon], df[h], df[name]))
    status, written, err = command("--from", "SAD69", "--to", target, "--decimals", "18,18",
                                   "-", "-", stdin=text)
    assert status == 0, err
    expected = pd.read_csv(io.StringIO(written), dtype=str, keep_default_na=False)
    assert list(out.columns) == list(expected.columns) + ["operation"]
    renamed = list(expected.columns)[1:3]
    for column in renamed:
        assert out[column].tolist() == [float(v) for v in expected[column]]
    # The index, the other columns and the heights (2D systems keep them) untouched.
    assert out.index.equals(df.index)
    assert out[[key, name, h]].equals(df[[key, name, h]])
    r = geodatum.transform("SAD69", target, lat=LAT, lon=LON)
    assert out["operation"].tolist() == [r.operations[k].code for k in r.operation]
    assert df.columns.tolist() == columns  # the input frame as it was


def test_a_row_no_operation_covers_raises_naming_its_label_or_gets_a_reason():
    df = pd.DataFrame({"lat": [-23.55, -8.8], "lon": [-46.63, -50.0], "v": [1, 2]},
                      index=["SP", "PA"])
    with pytest.raises(geodatum.NotCoveredError) as raised:
        geodatum.pandas.convert(df, "CA1961", "SIRGAS2000", lat="lat", lon="lon")
    assert raised.value.index == "PA"
    assert str(raised.value).startswith(
        "row 'PA' (lat -8.8, lon -50.0): no operation from CA1961 to SIRGAS2000 covers the point "
        "latitude -8.8, longitude -50; operations tried: DERIVED_FROM(EPSG):5525")
    out = geodatum.pandas.convert(df, "CA1961", "SIRGAS2000", lat="lat", lon="lon",
                                  errors="nan", compare=True)
    assert list(out.columns) == ["lat", "lon", "v", "operation", "reason", "distance_m"]
    assert out["operation"].tolist() == ["DERIVED_FROM(EPSG):5525", None]
    assert out["reason"].tolist()[0] is None
    assert out["reason"].tolist()[1].startswith("no operation from CA1961")
    assert np.isnan(out.loc["PA", "lat"]) and not np.isnan(out.loc["SP", "distance_m"])
    with pytest.raises(ValueError, match="already has a column 'operation'"):
        geodatum.pandas.convert(out[["lat", "lon", "operation"]].head(1), "SAD69", "SIRGAS2000",
                                lat="lat", lon="lon")


def test_an_empty_frame_converts_to_the_frame_a_full_one_would_have(command):
    df = pd.DataFrame({"id": ["a"], "E": [333291.875], "N": [7394507.75]})
    full = geodatum.pandas.convert(df, "SAD69/UTM23S", "SIRGAS2000", easting="E", northing="N")
    empty = geodatum.pandas.convert(df.head(0), "SAD69/UTM23S", "SIRGAS2000", easting="E",
                                    northing="N")
    assert len(empty) == 0 and list(full.columns) == ["id", "lat", "lon", "operation"]
    assert empty.dtypes.equals(full.dtypes)
    _, written, _ = command("--from", "SAD69/UTM23S", "--to", "SIRGAS2000", "-", "-",
                            stdin="id,E,N\na,333291.875,7394507.75\n")
    assert written.splitlines()[0] == "id,lat,lon"


def layer(crs):
    return geopandas.GeoDataFrame(
        {"name": ["point", "polygon", "line", "none"]},
        geometry=[
            shapely_geometry.Point(-46.625, -23.5),
            shapely_geometry.Polygon([(-47, -23), (-46, -23), (-46, -24), (-47, -23)],
                                     [[(-46.8, -23.2), (-46.5, -23.2), (-46.5, -23.5),
                                       (-46.8, -23.2)]]),
            shapely_geometry.LineString([(-46, -12, 10), (-45, -11, 20)]),
            None,
        ],
        crs=crs, index=["p", "q", "r", "s"])


def test_every_vertex_of_a_layer_converts_as_the_array_api_converts_it():
    gdf = layer("EPSG:4618")
    out = geodatum.geopandas.to_crs(gdf, "SIRGAS2000/UTM23S")
    assert out.crs.to_epsg() == 31983 and gdf.crs.to_epsg() == 4618
    assert out["name"].tolist() == gdf["name"].tolist() and out.index.equals(gdf.index)
    assert out.geometry.iloc[3] is None
    polygon = gdf.geometry.iloc[1]
    rings = [polygon.exterior] + list(polygon.interiors)
    converted = out.geometry.iloc[1]
    for ring, result in zip(rings, [converted.exterior] + list(converted.interiors)):
        x, y = np.array(ring.coords).T
        r = geodatum.transform("SAD69", "SIRGAS2000/UTM23S", lat=y, lon=x)
        assert np.array(result.coords).tolist() == np.column_stack([r.easting, r.northing]).tolist()
    x, y, z = np.array(gdf.geometry.iloc[2].coords).T
    r = geodatum.transform("SAD69", "SIRGAS2000/UTM23S", lat=y, lon=x, h=z)
    assert np.array(out.geometry.iloc[2].coords).tolist() == np.column_stack(
        [r.easting, r.northing, r.h]).tolist()
    point = geodatum.transform("SAD69", "SIRGAS2000/UTM23S", lat=-23.5, lon=-46.625)
    assert out.geometry.iloc[0].coords[0] == (point.easting, point.northing)


def test_a_vertex_no_operation_covers_raises_naming_the_row_and_the_vertex():
    gdf = layer("EPSG:5524")
    with pytest.raises(geodatum.NotCoveredError) as raised:
        geodatum.geopandas.to_crs(gdf, "SIRGAS2000")
    # The line lies north of the Córrego Alegre 1961 grid (south of 15° S): its first vertex fails.
    assert raised.value.index == "r"
    assert str(raised.value).startswith("row 'r', vertex 0 (x -46.0, y -12.0): no operation from "
                                        "EPSG:5524 to SIRGAS2000 covers the point")


@pytest.mark.parametrize("crs,source,message", [
    (None, None, "the layer declares no system: give source="),
    ("EPSG:4618", "CA1961", r"the layer declares EPSG:4618 \(SAD69\), not CA1961 \(EPSG:5524\)"),
    ("+proj=longlat +ellps=intl +no_defs", None, "has no EPSG code: give source="),
])
def test_a_layer_whose_system_cannot_be_named_is_refused(crs, source, message):
    with pytest.raises(geodatum.Error, match=message):
        geodatum.geopandas.to_crs(layer(crs), "SIRGAS2000", source=source)
