// Fuzzes the typed-number conversion: no crash, no sanitizer report, and every text it accepts
// agrees with the C library's correctly rounded reading of the same number.
#include "platform/conversions.h"

#include <locale.h> // newlocale, strtold_l (POSIX)

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

bool SameExtended(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

// An optional sign and digits with at most one point, at least one digit: a plain decimal.
bool IsPlainDecimal(std::string_view text) {
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        text.remove_prefix(1);
    }
    int points = 0;
    int digits = 0;
    for (const char c : text) {
        if (c == '.') {
            ++points;
        } else if (c >= '0' && c <= '9') {
            ++digits;
        } else {
            return false;
        }
    }
    return points <= 1 && digits > 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace geodatum;
    const std::string text(reinterpret_cast<const char*>(data), size);

    // The number without the spaces around it, and without an exponent letter (and sign) that
    // has no digits, which the C library would not take.
    std::string number = text;
    number.erase(0, std::min(number.find_first_not_of(' '), number.size()));
    number.erase(number.find_last_not_of(' ') + 1);
    std::string reduced = number;
    if (!reduced.empty() && (reduced.back() == '+' || reduced.back() == '-')) {
        reduced.pop_back();
    }
    if (!reduced.empty() && (reduced.back() == 'e' || reduced.back() == 'E')) {
        reduced.pop_back();
    } else {
        reduced = number;
    }

    char* end = nullptr;
    const long double reference = strtold_l(reduced.c_str(), &end, CLocale());
    const bool referenceReadsAll = !reduced.empty() && end == reduced.c_str() + reduced.size();

    long double value = 0;
    try {
        value = StrToFloat(text);
    } catch (const EConvertError&) {
        // A plain decimal within the extended range is never refused.
        if (IsPlainDecimal(number) && referenceReadsAll && !std::isinf(reference)) {
            std::abort();
        }
        return 0;
    }
    if (std::isinf(value) || std::isnan(value)) {
        std::abort();
    }
    // A mantissa of a point with no digit (signed or not) is the C library's failure but our
    // zero, whatever exponent follows.
    const std::string_view mantissa =
        std::string_view(reduced).substr(0, reduced.find_first_of("eE"));
    if (mantissa.find_first_of("0123456789") == std::string_view::npos) {
        if (!SameExtended(value, mantissa[0] == '-' ? -0.0L : 0.0L)) {
            std::abort();
        }
        return 0;
    }
    if (!referenceReadsAll || !SameExtended(value, reference)) {
        std::abort();
    }
    return 0;
}
