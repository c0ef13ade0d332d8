"""geodatum for GeoPandas: every vertex of every geometry through the converter.

GeoPandas and shapely (1.8, as Debian 12 ships them) are imported only here (Debian:
python3-geopandas).
"""

from __future__ import annotations

import numpy as np
import geopandas
from shapely import ops

from . import Error, NotCoveredError, Transformer

__all__ = ["to_crs"]


def _source_name(gdf, source):
    """The source system: given, or the layer's declared one by its EPSG code, refused when it
    cannot be named or when the two differ (as the command refuses a layer)."""
    declared = None
    if gdf.crs is not None:
        code = gdf.crs.to_epsg()
        if code is None and source is None:
            raise Error(f"the layer's system ({gdf.crs.name}) has no EPSG code: give source=")
        declared = None if code is None else f"EPSG:{code}"
    if source is None:
        if declared is None:
            raise Error("the layer declares no system: give source=")
        return declared
    return source


def _walk(geometry, visit):
    """Runs visit(x, y[, z]) on each coordinate sequence of the geometry in shapely's order,
    returning the geometry rebuilt from what visit returns."""
    return ops.transform(lambda *xyz: visit(*xyz), geometry)


def to_crs(gdf, target, *, source=None, method="official", threads=0):
    """A new GeoDataFrame with every vertex converted from the layer's system to target.

    The source is ``gdf.crs`` when it names an EPSG code (any system ``--from`` takes), or
    ``source=``; a layer declaring another system than ``source`` is refused naming both
    (``geodatum.Error``). Heights of 3D geometries are converted with their points. The result
    declares the target. A vertex no operation converts raises NotCoveredError naming the row's
    index label and the vertex; nothing is returned then.
    """
    name = _source_name(gdf, source)
    transformer = Transformer(name, target, method=method, threads=threads)
    if source is not None and gdf.crs is not None:
        code = gdf.crs.to_epsg()
        if code is not None and code != transformer.source.epsg:
            raise Error(f"the layer declares EPSG:{code} ({gdf.crs.name}), not {source} "
                        f"(EPSG:{transformer.source.epsg})")
    geographic_source = transformer.source.kind == "geographic"
    geographic_target = transformer.target.kind == "geographic"

    # First pass: the vertices of every geometry in order, by row.
    parts = []  # (row, x, y, z or None)
    for row, geometry in enumerate(gdf.geometry):
        if geometry is None or geometry.is_empty:
            continue

        def collect(x, y, z=None, row=row):
            parts.append((row, np.asarray(x, dtype=np.float64), np.asarray(y, dtype=np.float64),
                          None if z is None else np.asarray(z, dtype=np.float64)))
            return (x, y) if z is None else (x, y, z)

        _walk(geometry, collect)

    # Converted in two batches, the 2D parts and the 3D ones (heights converted with them).
    converted = [None] * len(parts)
    for with_z in (False, True):
        chosen = [k for k, part in enumerate(parts) if (part[3] is not None) == with_z]
        if not chosen:
            continue
        x = np.concatenate([parts[k][1] for k in chosen])
        y = np.concatenate([parts[k][2] for k in chosen])
        z = np.concatenate([parts[k][3] for k in chosen]) if with_z else None
        given = {"lat": y, "lon": x} if geographic_source else {"easting": x, "northing": y}
        r = transformer.transform(h=z, errors="nan", **given)
        first, second = (r.lon, r.lat) if geographic_target else (r.easting, r.northing)
        offset = 0
        for k in chosen:
            count = parts[k][1].size
            ok = r.ok[offset:offset + count]
            if not ok.all():
                row = parts[k][0]
                # The vertex's number within its geometry: the parts before it of the same row.
                before = sum(parts[j][1].size for j in range(k) if parts[j][0] == row)
                bad = int(np.flatnonzero(~ok)[0])
                where = offset + bad
                reason = r.reason(where)
                raise NotCoveredError(
                    f"row {gdf.index[row]!r}, vertex {before + bad} (x {x[where]!r}, "
                    f"y {y[where]!r}): {reason}",
                    index=gdf.index[row], reason=reason, operations=r.operations)
            piece = (first[offset:offset + count], second[offset:offset + count])
            if with_z:
                piece += (r.h[offset:offset + count],)
            converted[k] = piece
            offset += count

    # Second pass: the same walk, each sequence replaced by its converted one.
    pieces = iter(converted)
    geometries = []
    for geometry in gdf.geometry:
        if geometry is None or geometry.is_empty:
            geometries.append(geometry)
        else:
            geometries.append(_walk(geometry, lambda *xyz: tuple(np.asarray(next(pieces)))))

    crs = f"EPSG:{transformer.target.epsg}"
    out = gdf.copy()
    out[gdf.geometry.name] = geopandas.GeoSeries(geometries, index=gdf.index, crs=crs)
    return out.set_crs(crs, allow_override=True)
