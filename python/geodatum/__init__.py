"""geodatum: coordinates between the Brazilian reference systems, the official answer per point.

Every number comes from the converter of the command ``geodatum-convert`` (the compiled module
``geodatum._geodatum``): for each point the most accurate official operation whose area of use
contains it, with the agency's grids bundled, never a ballpark one; or, with ``method="table"``,
the transformation table's rows (abridged Molodensky). This file only arranges the arrays.

    >>> import geodatum
    >>> r = geodatum.transform("SAD69", "SIRGAS2000", lat=[-23.55], lon=[-46.63])
    >>> r.lat, r.lon, r.operations[r.operation[0]].code
"""

from __future__ import annotations

from typing import NamedTuple, Optional, Tuple

import numpy as np

from . import _geodatum

__version__ = _geodatum.__version__

#: A system, an operation or a grid refused when a Transformer is made (unknown system, no
#: operation other than a ballpark one, a pair the table lacks): a ValueError.
Error = _geodatum.Error

__all__ = [
    "Error",
    "NotCoveredError",
    "Operation",
    "Result",
    "System",
    "Transformer",
    "parse_point",
    "systems",
    "transform",
    "__version__",
]

_NOT_FINITE = 1  # the failure kinds of _geodatum.convert
_REFUSED = 2


class NotCoveredError(ValueError):
    """A point that no official operation (or the table's rows) converts.

    ``index`` is the point's index in the input (a tuple for an array of several dimensions),
    ``reason`` the converter's own words, ``operations`` the operations tried.
    """

    def __init__(self, message, index=None, reason=None, operations=()):
        super().__init__(message)
        self.index = index
        self.reason = reason
        self.operations = list(operations)


class Operation(NamedTuple):
    """One operation, as ``geodatum-convert --operations`` lists it.

    ``accuracy_m`` is in metres, 0 for a conversion (exact) and None when unknown. ``bbox`` is
    the area of use as tested, (west, south, east, north) in degrees. ``unusable`` says why an
    operation is never used (its grid not installed), empty for one that converts points.
    """

    code: str
    name: str
    accuracy_m: Optional[float]
    method: str = ""
    parameters: str = ""
    area: str = ""
    bbox: Tuple[float, float, float, float] = (0.0, 0.0, 0.0, 0.0)
    outside_description: str = ""
    unusable: str = ""


class System(NamedTuple):
    """A system as ``--systems`` lists it; ``kind`` is "geographic" or "projected"."""

    name: str
    epsg: int
    proj_name: str
    kind: str


def systems():
    """The named systems and the UTM zones that cover Brazil, as ``--systems`` lists them."""
    return [System(*entry) for entry in _geodatum.systems()]


def parse_point(text, unit="degrees"):
    """Reads one point typed as the official window's point field takes it.

    ``"-23.55 -46.63"``, ``"-23,55; -46,63"``, ``"23°33'S 46°38'W"``, ``"S 23 33 1.8 W 46 38 1.5"``:
    returns (latitude, longitude) in degrees, south and west negative; with ``unit="metres"``,
    (easting, northing). A third value is the height in metres (``"-23.55 -46.63 760"``), returned
    third. Line ends and blanks around the text, as a spreadsheet's copied row has them, are no
    part of the point. Raises ValueError with column mode's reason for text that is no point.
    """
    if unit not in ("degrees", "metres"):
        raise ValueError(f"unit must be 'degrees' or 'metres', not {unit!r}")
    return _geodatum.parse_point(text, unit == "metres")


_AXES = {"geographic": ("lat", "lon"), "projected": ("easting", "northing")}


class Result:
    """The points converted: ``lat``/``lon`` (or ``easting``/``northing`` for a projected target),
    ``h`` (None when no heights were given), ``ok``, ``operation`` (an index into ``operations``,
    -1 where no operation converted the point), ``outside_described`` (True where the operation's
    box holds the point but the area it describes does not, so that its accuracy is not stated
    there: SAD69's grid north-west of the line through 53° W, 14° S) and, with ``compare=True``,
    ``distance_m``: numpy arrays of the input's shape, or scalars for scalar input.
    ``reason(i)`` says why point i was not converted."""

    def __init__(self, axes, first, second, h, ok, operation, operations, outside, distance,
                 reasons, shape):
        self._axes = axes
        self._values = {axes[0]: first, axes[1]: second}
        self.h = h
        self.ok = ok
        self.operation = operation
        self.operations = operations
        self.outside_described = outside
        self.distance_m = distance
        self._reasons = reasons
        self._shape = shape

    def __getattr__(self, name):
        values = self.__dict__.get("_values")
        if values is not None and name in values:
            return values[name]
        if name in ("lat", "lon", "easting", "northing"):
            first, second = self.__dict__["_axes"]
            raise AttributeError(f"the target system gives {first} and {second}, not {name}")
        raise AttributeError(name)

    def reason(self, index):
        """Why the point at index was not converted (the converter's words), or None. index is
        a position in the flattened input or a tuple of indices; any for a scalar input."""
        if self._shape == ():
            flat = 0
        elif isinstance(index, tuple):
            flat = int(np.ravel_multi_index(index, self._shape))
        else:
            size = int(np.prod(self._shape))
            flat = int(index) + size if int(index) < 0 else int(index)
            if not 0 <= flat < size:
                raise IndexError(f"index {index} is out of range for {size} points")
        return self._reasons.get(flat)

    def __repr__(self):
        first, second = self._axes
        return (
            f"<geodatum.Result {first}={self._values[first]!r} {second}={self._values[second]!r} "
            f"ok={self.ok!r}>"
        )


def _as_array(name, value):
    array = np.asarray(value)
    if array.dtype.kind not in "biuf":
        raise TypeError(f"{name} must hold real numbers, not {array.dtype}")
    return array


def _index_of(flat, shape):
    return flat if len(shape) <= 1 else tuple(int(i) for i in np.unravel_index(flat, shape))


class Transformer:
    """Converts points from one system to another, the operations searched for once.

    ``source`` and ``target`` are named as ``--from``/``--to`` take them: "SAD69", "SAD69(96)",
    "CA1970-72", "CA1961", "WGS84", "SIRGAS2000", a UTM zone ("SAD69/UTM23S"), "EPSG:n".
    ``method`` is "official" (the default) or "table" (the table's rows, the legacy answer);
    ``compare=True`` converts both ways and gives ``distance_m``. ``threads=0`` converts on every
    processor (at most 16); results are the same at any thread count. Raises ``geodatum.Error``
    (a ValueError) for an unknown system, a pair with only a ballpark operation, a pair the table
    lacks under ``method="table"`` or ``compare``. A Transformer pickles by its arguments.
    """

    def __init__(self, source, target, method="official", compare=False, threads=0):
        if method not in ("official", "table"):
            raise ValueError(f"method must be 'official' or 'table', not {method!r}")
        # A count: 1.5 or True is a slip, not a number of threads to round.
        if isinstance(threads, bool) or not isinstance(threads, (int, np.integer)):
            raise TypeError(f"threads must be a whole number, not {threads!r}")
        threads = int(threads)
        if threads < 0:
            raise ValueError(f"threads must be 0 (every processor) or more, not {threads}")
        self._arguments = (source, target, method, bool(compare), threads)
        self._converter = _geodatum.Converter(
            str(source), str(target), method == "table", bool(compare), threads
        )
        self.source = System(*self._converter.source[:4])
        self.target = System(*self._converter.target[:4])
        self.method = method
        self.compare = bool(compare)
        self.threads = threads
        self.operations = [Operation(*entry) for entry in self._converter.operations]

    @property
    def operations_tried(self):
        """The official operations from source to target in the order tried, as ``--operations``
        lists them (those never used last)."""
        return [Operation(*entry) for entry in _geodatum.operations(self.source.name,
                                                                     self.target.name)]

    def __reduce__(self):
        return (Transformer, self._arguments)

    def __repr__(self):
        source, target, method, compare, threads = self._arguments
        return (
            f"geodatum.Transformer({source!r}, {target!r}, method={method!r}, "
            f"compare={compare!r}, threads={threads!r})"
        )

    def _coordinates(self, given):
        """The source's two coordinate arrays, refusing keywords of the other kind."""
        first, second = _AXES[self.source.kind]
        other = _AXES["projected" if self.source.kind == "geographic" else "geographic"]
        wrong = [name for name in other if given[name] is not None]
        if wrong:
            raise TypeError(
                f"{self.source.name} is {self.source.kind}: give {first}= and {second}=, "
                f"not {'= and '.join(wrong)}="
            )
        missing = [name for name in (first, second) if given[name] is None]
        if missing:
            raise TypeError(
                f"{self.source.name} is {self.source.kind}: give {first}= and {second}= "
                f"({'= and '.join(missing)}= missing)"
            )
        return first, second

    def transform(self, *, lat=None, lon=None, easting=None, northing=None, h=None,
                  errors="raise"):
        """Converts points given by keyword: ``lat``/``lon`` (degrees, south and west negative)
        for a geographic source, ``easting``/``northing`` (metres) for a projected one, ``h``
        (ellipsoidal height, metres) optional. Arrays of any real dtype, lists or scalars, all of
        one shape. ``errors="raise"``: a point no operation converts raises NotCoveredError, a
        non-finite input ValueError, both naming the point's index; ``errors="nan"``: NaN there,
        ``ok`` False and ``reason(i)`` why."""
        if errors not in ("raise", "nan"):
            raise ValueError(f"errors must be 'raise' or 'nan', not {errors!r}")
        given = {"lat": lat, "lon": lon, "easting": easting, "northing": northing}
        names = self._coordinates(given)
        arrays = [_as_array(name, given[name]) for name in names]
        if h is not None:
            arrays.append(_as_array("h", h))
        shape = arrays[0].shape
        for name, array in zip(names + ("h",), arrays):
            if array.shape != shape:
                raise ValueError(
                    f"{names[0]} has the shape {shape} and {name} {array.shape}: give arrays of "
                    "one shape"
                )
        # A C-contiguous float64 array is read in place: ravel gives a view of it.
        flat = [np.ravel(np.asarray(array, dtype=np.float64)) for array in arrays]
        first, second, height, operation, outside, distance, failures = _geodatum.convert(
            self._converter, flat[0], flat[1], flat[2] if h is not None else None, self.compare
        )
        if failures and errors == "raise":
            index, kind, reason = failures[0]
            where = _index_of(index, shape)
            values = ", ".join(f"{name} {flat[k][index]!r}" for k, name in
                               enumerate(names + (("h",) if h is not None else ())))
            if kind == _NOT_FINITE:
                raise ValueError(f"point {where} ({values}): the input is not a finite number")
            tried = "; ".join(f"{op.code} ({op.name})" for op in self.operations) or "none"
            raise NotCoveredError(
                f"point {where} ({values}): {reason}; operations tried: {tried}",
                index=where, reason=reason, operations=self.operations,
            )
        ok = operation >= 0
        reasons = {index: reason for index, _, reason in failures}
        outputs = [first, second, height, ok, operation, outside, distance]
        if shape == ():
            outputs = [None if o is None else o[0].item() for o in outputs]
        else:
            outputs = [None if o is None else o.reshape(shape) for o in outputs]
        first, second, height, ok, operation, outside, distance = outputs
        return Result(_AXES[self.target.kind], first, second, height, ok, operation,
                      self.operations, outside, distance, reasons, shape)


def transform(source, target, *, lat=None, lon=None, easting=None, northing=None, h=None,
              method="official", compare=False, threads=0, errors="raise"):
    """``Transformer(source, target, method, compare, threads).transform(...)`` in one call."""
    return Transformer(source, target, method=method, compare=compare, threads=threads).transform(
        lat=lat, lon=lon, easting=easting, northing=northing, h=h, errors=errors
    )
