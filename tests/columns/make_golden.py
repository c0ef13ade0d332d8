#!/usr/bin/env python3
"""Writes the golden column files tests/data/columns_*: each input and what column mode must make
of it. The expected coordinates come from the reference vectors (the engine's results as 80-bit
bit patterns) in exact rational arithmetic, never from the program: fixed notation rounds the
exact value to 18 significant digits (ties to even), then at the last decimal with halves away
from zero; degrees, minutes and seconds round the exact seconds once, halves away from zero.

Run once from the project's root:
    python3 tests/columns/make_golden.py /work/shared/vectors/engine-sample.txt
"""
import sys
from decimal import ROUND_HALF_EVEN, ROUND_HALF_UP, Context, Decimal, localcontext
from fractions import Fraction
from pathlib import Path

DATA = Path(__file__).resolve().parent.parent / "data"


def load_vectors(path):
    rows = {}
    for line in open(path, encoding="ascii"):
        if line.startswith("#") or not line.strip():
            continue
        fields = line.split()
        rows[tuple(fields[:4])] = [extended(bits) for bits in fields[4:7]]
    return rows


def extended(bits):
    """(negative, exact magnitude) of an 80-bit pattern: 4 hex digits of sign and exponent, 16 of
    significand."""
    sign_exponent = int(bits[:4], 16)
    significand = int(bits[4:], 16)
    exponent = (sign_exponent & 0x7FFF) - 16383 - 63
    return sign_exponent >= 0x8000, Fraction(significand) * Fraction(2) ** exponent


def exact_decimal(fraction):
    with localcontext(Context(prec=400)):
        return Decimal(fraction.numerator) / Decimal(fraction.denominator)


def fixed(value, decimals, comma):
    negative, magnitude = value
    with localcontext(Context(prec=400)):
        d = exact_decimal(magnitude)
        if d != 0:
            d = Context(prec=18, rounding=ROUND_HALF_EVEN).plus(d)
        text = str(d.quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))
    text = ("-" if negative else "") + text
    return text.replace(".", ",") if comma else text


def dms(value, latitude, seconds_decimals):
    negative, magnitude = value
    unit = 10**seconds_decimals
    scaled = magnitude * 3600 * unit
    units = int(scaled)
    if scaled - units >= Fraction(1, 2):
        units += 1
    degrees, rest = divmod(units, 3600 * unit)
    minutes, seconds = divmod(rest, 60 * unit)
    whole, fraction = divmod(seconds, unit)
    text = f"{degrees}\u00b0{minutes:02d}'{whole:02d}"
    if seconds_decimals:
        text += f".{fraction:0{seconds_decimals}d}"
    letter = ("S" if negative else "N") if latitude else ("W" if negative else "E")
    return text + '"' + letter


def write(name, data):
    (DATA / name).write_bytes(data)
    print("wrote", DATA / name)


def brazilian_export(rows):
    # A spreadsheet export: ';', decimal comma, CR LF, heights with and without decimals.
    points = [
        ("1", "-19", "-40.40311", "2623.1"),
        ("2", "-13.6026609", "-34.7", "563.8"),
        ("3", "-11.896166", "-36.287906665", "-85"),
        ("4", "-25.4869", "-55.4203", "1547.6"),
        ("5", "-2.4", "-50.5799", "846"),
        ("6", "-32", "-53.86894", "359.701"),
    ]
    source = ["id;latitude;longitude;altitude"]
    expected = ["id;latitude;longitude;altitude"]
    for ident, lat, lon, h in points:
        result = rows[("2", lat, lon, h)]
        comma = [v.replace(".", ",") for v in (lat, lon, h)]
        source.append(";".join([ident] + comma))
        expected.append(
            ";".join([ident] + [fixed(result[0], 8, True), fixed(result[1], 8, True),
                                fixed(result[2], 3, True)]))
    write("columns_br_export.csv", ("\r\n".join(source) + "\r\n").encode("ascii"))
    write("columns_br_export_2.csv", ("\r\n".join(expected) + "\r\n").encode("ascii"))


def ids_and_attributes(rows):
    # A CSV with IDs first and attributes after the coordinates, quoted fields holding commas
    # and quotes, UTF-8 names, a comment and a blank line, LF line ends, no line end at the end.
    lines = [
        ("id,lat,lon,h,name,surveyed", None),
        ("# levantamento 2019, marcos do RS", None),
        ("M-01,{-32},{-51.86152},{1932.6},\"Marco 1, Pelotas\",2019-03-02", ("-32", "-51.86152", "1932.6")),
        ("M-02,{-30.37391121},{33.26299550},{3970.78},\"S\u00e3o Jos\u00e9 do \"\"Norte\"\"\",", ("-30.37391121", "33.26299550", "3970.78")),
        ("", None),
        ("M-03,{0.26182245},{-44.8691133},{2193},Bel\u00e9m,2020-11-30", ("0.26182245", "-44.8691133", "2193")),
        ("M-04,{-0.000000711571},{0.000000176313},{0},\"\",", ("-0.000000711571", "0.000000176313", "0")),
        ("M-05,\"{-9.50}\",{-56}, {1447.48} ,Cuiab\u00e1,2021-07-15", ("-9.50", "-56", "1447.48")),
    ]
    source = []
    expected = {8: [], 9: []}
    for text, point in lines:
        if point is None:
            source.append(text)
            for out in expected.values():
                out.append(text)
            continue
        lat, lon, h = point
        result = rows[("2", lat, lon, h)]
        source.append(text.replace("{", "").replace("}", ""))
        for decimals, out in expected.items():
            metres = 3 if decimals == 8 else 4
            out.append(text.replace("{" + lat + "}", fixed(result[0], decimals, False), 1)
                       .replace("{" + lon + "}", fixed(result[1], decimals, False), 1)
                       .replace("{" + h + "}", fixed(result[2], metres, False), 1))
    write("columns_ids.csv", "\n".join(source).encode("utf-8"))
    write("columns_ids_2.csv", "\n".join(expected[8]).encode("utf-8"))
    write("columns_ids_2_d9.csv", "\n".join(expected[9]).encode("utf-8"))


def dms_list(rows):
    # A tab-separated DMS list, every form and letter, CR LF with one CR and one LF line end,
    # converted with index 3 and written with --dms 4.
    first = ("3", "-1", "-69.75", "609.43")
    second = ("3", "-27", "-39", "266.9")
    lines = [
        ("ponto\tlatitude\tlongitude\taltitude", None, "\r\n"),
        ("P1\t1\u00b000'00\"S\t69\u00b045'00\"W\t609.43", first, "\r\n"),
        ("P2\t27\u00b000'00.0\"S\t39\u00b000'00.0\"O\t266.9", second, "\r"),
        ("P3\tS 1 0 0\tW 69 45 0\t609.43", first, "\n"),
        ("P4\t27:00:00S\t39:00:00w\t266.9", second, "\r\n"),
        ("P5\t-1\u00b0\t-69\u00b045'\t609.43", first, "\r\n"),
        ("P6\t1d00'00''s\t69d45'00''o\t609.43", first, "\r\n"),
        ("P7\t27\u00ba 00\u2032 00\u2033 S\t39\u00ba 00\u2032 00\u2033 W\t266.9", second, "\r\n"),
        ("P8\t-27.0\t-39\t266.9", second, "\r\n"),
    ]
    source = b""
    expected = b""
    for text, point, end in lines:
        source += (text + end).encode("utf-8")
        if point is None:
            expected += (text + end).encode("utf-8")
            continue
        result = rows[point]
        fields = text.split("\t")
        fields[1] = dms(result[0], True, 4)
        fields[2] = dms(result[1], False, 4)
        fields[3] = fixed(result[2], 3, False)
        expected += ("\t".join(fields) + end).encode("utf-8")
    write("columns_dms.txt", source)
    write("columns_dms_3.txt", expected)


def main():
    rows = load_vectors(sys.argv[1])
    brazilian_export(rows)
    ids_and_attributes(rows)
    dms_list(rows)


if __name__ == "__main__":
    main()
