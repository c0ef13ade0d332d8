#!/usr/bin/env python3
"""Writes a deterministic coordinate file: Brazil-like points, 9 decimals (or DECIMALS), CR LF
line ends. With csv, a spreadsheet-like file of the same points: a header "id,lat,lon,h" and an
ID first.

Usage: make_points.py COUNT OUTPUT [csv] [DECIMALS]
"""
import sys

# A 64-bit linear congruential generator (Knuth's MMIX constants): the same file on every
# machine and Python version.
MULTIPLIER = 6364136223846793005
INCREMENT = 1442695040888963407
MASK = (1 << 64) - 1


def main() -> int:
    arguments = sys.argv[3:]
    csv = bool(arguments) and arguments[0] == "csv"
    if csv:
        arguments = arguments[1:]
    if len(sys.argv) < 3 or len(arguments) > 1 or (arguments and not arguments[0].isdigit()):
        sys.stderr.write(__doc__)
        return 2
    count = int(sys.argv[1])
    decimals = int(arguments[0]) if arguments else 9
    state = 20240601
    lines = []
    with open(sys.argv[2], "wb") as out:
        if csv:
            out.write(b"id,lat,lon,h\r\n")
        for number in range(count):
            values = []
            for low, high in ((-33.75, 5.27), (-73.99, -34.79), (-50.0, 3000.0)):
                state = (state * MULTIPLIER + INCREMENT) & MASK
                values.append(low + (high - low) * (state >> 11) / (1 << 53))
            if csv:
                lines.append("P%d,%.*f,%.*f,%.*f\r\n" % (
                    number + 1, decimals, values[0], decimals, values[1], decimals, values[2]))
            else:
                lines.append("%.*f %.*f %.*f\r\n" % (
                    decimals, values[0], decimals, values[1], decimals, values[2]))
            if len(lines) == 65536:
                out.write("".join(lines).encode("ascii"))
                lines.clear()
        out.write("".join(lines).encode("ascii"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
