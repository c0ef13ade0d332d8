// Fuzzes the reading of a point typed or pasted in one field: no crash, no sanitizer report; a
// point read is finite and in range, a refusal says why; and a line end or blanks pasted after
// the text change nothing, as a spreadsheet's copied row carries them.
#include "columns/point_text.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using geodatum::ReadPointText;
using geodatum::TCoordinateUnit;
using geodatum::TPointText;

bool SameReading(const TPointText& a, const TPointText& b) {
    return a.Valid == b.Valid && a.First == b.First && a.Second == b.Second &&
           a.Height == b.Height && a.Separator == b.Separator && a.DecimalComma == b.DecimalComma;
}

void Check(std::string_view text, TCoordinateUnit unit) {
    const TPointText point = ReadPointText(text, unit);
    if (point.Valid) {
        if (!std::isfinite(point.First) || !std::isfinite(point.Second) ||
            (point.Height && !std::isfinite(*point.Height))) {
            std::abort();
        }
        if (unit == TCoordinateUnit::Degrees &&
            (std::fabs(point.First) > 90.0L || std::fabs(point.Second) > 360.0L)) {
            std::abort();
        }
    } else if (point.Problem.empty() && text.find_first_not_of(" \t\r\n;,") != std::string::npos) {
        std::abort(); // a text refused without a reason: only blanks and a stray separator have
                      // none
    }
    for (const std::string_view tail : {"\n", "\r\n", " \t\n"}) {
        if (!SameReading(point, ReadPointText(std::string(text) + std::string(tail), unit))) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > 256) {
        return 0; // a field's text, not a file
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Check(text, TCoordinateUnit::Degrees);
    Check(text, TCoordinateUnit::Metres);
    return 0;
}
