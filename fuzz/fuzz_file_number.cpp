// Fuzzes the coordinate-file number reader: no crash, no sanitizer report, and every token it
// reads agrees with the C library's correctly rounded reading of the same bytes.
#include "platform/conversions.h"

#include <locale.h> // newlocale, strtold_l (POSIX)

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

// Digits, signs, points and exponent letters only: a text the C library reads in our grammar.
bool OnlyNumberCharacters(std::string_view text) {
    return text.find_first_not_of("0123456789+-.eE") == std::string_view::npos;
}

bool SameExtended(long double a, long double b) {
    return a == b && std::signbit(a) == std::signbit(b);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace geodatum;
    const std::string token(reinterpret_cast<const char*>(data), size);
    const TFileNumber number = ReadFileNumber(token);

    char* end = nullptr;
    const long double reference = strtold_l(token.c_str(), &end, CLocale());
    const bool referenceReadsAll = size > 0 && end == token.c_str() + size;

    switch (number.Status) {
    case TFileNumberStatus::Invalid:
        // A token of number characters that the C library reads whole is a number.
        if (size <= FileNumberMaxLength && OnlyNumberCharacters(token) && referenceReadsAll) {
            std::abort();
        }
        break;
    case TFileNumberStatus::Overflow:
        if (!referenceReadsAll || !std::isinf(reference) ||
            !SameExtended(number.Value, reference)) {
            std::abort();
        }
        break;
    case TFileNumberStatus::Ok:
        // A finite reading is the correctly rounded one; an infinity only where that overflows.
        if (!referenceReadsAll || !SameExtended(number.Value, reference)) {
            std::abort();
        }
        break;
    }
    return 0;
}
