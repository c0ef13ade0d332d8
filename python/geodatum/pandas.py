"""geodatum for pandas: a DataFrame's coordinate columns through the converter.

pandas is imported only here (Debian: python3-pandas). An empty frame converts to an empty frame
with the columns and dtypes of a converted one, so that ``convert(df.head(0), ...)`` is the
``meta`` of ``dask.dataframe``'s ``map_partitions(geodatum.pandas.convert, ...)``.
"""

from __future__ import annotations

import numpy as np
import pandas as pd

from . import NotCoveredError, Transformer, _AXES, _geodatum

__all__ = ["convert"]

_ADDED = ("operation", "reason", "distance_m")


def _renamed(columns, first, second, source_kind, target_kind):
    """The frame's column names after the conversion: the coordinate columns renamed to the
    target's kind as the command renames a header (``lat,lon`` to ``E,N``), the others kept."""
    names = list(columns)
    if source_kind == target_kind or not all(isinstance(n, str) for n in (first, second)):
        return names
    positions = [names.index(first), names.index(second)]
    # Only names that are text are read; the others stand as empty fields in their place.
    text = ["" if not isinstance(n, str) or any(c in n for c in "\t\"\r\n") else n
            for n in names]
    text[positions[0]], text[positions[1]] = first, second
    renamed = _geodatum.rename_header(text, positions[0] + 1, positions[1] + 1,
                                      source_kind == "projected")
    names[positions[0]], names[positions[1]] = renamed[positions[0]], renamed[positions[1]]
    return names


def convert(df, source, target=None, *, lat=None, lon=None, easting=None, northing=None, h=None,
            method="official", compare=False, threads=0, errors="raise"):
    """A new DataFrame: the same index and other columns, the coordinate columns converted.

    ``source`` and ``target`` are system names as ``--from``/``--to`` take them, or ``source`` a
    ``geodatum.Transformer`` and ``target`` left out. The coordinate columns are named by keyword
    as ``geodatum.transform`` takes them (``lat="lat", lon="lon"``, or ``easting=``, ``northing=``
    for a projected source; ``h=`` optional) and renamed when the target is of the other kind.
    An ``operation`` column gets the code of the operation that converted each row (None where
    none did), ``distance_m`` the table's distance with ``compare=True``. ``errors="raise"``: a
    row no operation converts raises NotCoveredError naming its index label; ``errors="nan"``:
    NaN there and a ``reason`` column saying why.
    """
    if isinstance(source, Transformer):
        if target is not None:
            raise TypeError("give a Transformer alone, or the source and target systems")
        transformer = source
    else:
        if target is None:
            raise TypeError("the target system is missing")
        transformer = Transformer(source, target, method=method, compare=compare,
                                  threads=threads)
    given = {"lat": lat, "lon": lon, "easting": easting, "northing": northing}
    names = transformer._coordinates(given)
    columns = [given[name] for name in names]
    if h is not None:
        columns.append(h)
    missing = [c for c in columns if c not in df.columns]
    if missing:
        raise KeyError(f"no column {missing[0]!r} in the frame")
    added = ["operation"] + (["reason"] if errors == "nan" else []) + (
        ["distance_m"] if transformer.compare else [])
    taken = [name for name in added if name in df.columns]
    if taken:
        raise ValueError(f"the frame already has a column {taken[0]!r}")

    values = {name: np.asarray(df[column], dtype=np.float64)
              for name, column in zip(names + ("h",), columns)}
    r = transformer.transform(errors="nan" if errors == "raise" else errors,
                              **{name: values[name] for name in names},
                              h=values.get("h"))
    if errors == "raise" and not r.ok.all():
        position = int(np.flatnonzero(~r.ok)[0])
        label = df.index[position]
        given_values = ", ".join(f"{column} {values[name][position]!r}"
                                 for name, column in zip(names + ("h",), columns))
        reason = r.reason(position)
        if reason == "the input is not a finite number":
            raise ValueError(f"row {label!r} ({given_values}): {reason}")
        tried = "; ".join(f"{op.code} ({op.name})" for op in r.operations) or "none"
        raise NotCoveredError(f"row {label!r} ({given_values}): {reason}; operations tried: {tried}",
                              index=label, reason=reason, operations=r.operations)

    out = df.copy()
    target_axes = _AXES[transformer.target.kind]
    out[columns[0]] = getattr(r, target_axes[0])
    out[columns[1]] = getattr(r, target_axes[1])
    if h is not None:
        out[h] = r.h
    codes = np.array([op.code for op in r.operations] + [None], dtype=object)
    out["operation"] = codes[r.operation]  # -1: the None after the codes
    if errors == "nan":
        out["reason"] = np.array([r.reason(i) for i in range(len(df))], dtype=object)
    if transformer.compare:
        out["distance_m"] = r.distance_m
    out.columns = _renamed(out.columns, columns[0], columns[1], transformer.source.kind,
                           transformer.target.kind)
    return out
