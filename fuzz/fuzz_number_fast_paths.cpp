// Fuzzes the fast roads of the coordinate-file number reader and writer against their general
// roads: whenever a fast road answers, it gives the general road's value, bit for bit, or its
// bytes. The input is read as a token; its value, the extended values next to it and the
// extended whose bytes the input starts with are written with several decimal counts.
#include "platform/conversions.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

bool SameBits(long double a, long double b) {
    return std::memcmp(&a, &b, 10) == 0;
}

void CheckWriting(long double value, int width) {
    // Every decimal count the fast road takes, and the first it leaves.
    for (int decimals = -1; decimals <= 28; ++decimals) {
        std::string fast;
        if (!geodatum::AppendFileFixedFast(fast, value, width, decimals)) {
            if (!fast.empty()) {
                std::abort();
            }
            continue;
        }
        std::string general;
        geodatum::AppendFileFixedGeneral(general, value, width, decimals);
        if (fast != general) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace geodatum;
    const std::string_view token(reinterpret_cast<const char*>(data), size);

    const std::optional<long double> fast = ReadFileNumberFast(token);
    const TFileNumber general = ReadFileNumberGeneral(token);
    if (fast && (general.Status != TFileNumberStatus::Ok || !SameBits(*fast, general.Value))) {
        std::abort();
    }

    std::vector<long double> values;
    if (general.Status == TFileNumberStatus::Ok && std::isfinite(general.Value)) {
        // A decimal with a half at its last place reads as the extended nearest to the half,
        // with neighbours on both sides.
        values.push_back(general.Value);
        values.push_back(std::nextafter(general.Value, -INFINITY));
        values.push_back(std::nextafter(general.Value, INFINITY));
    }
    if (size >= 10) {
        // The first ten bytes as an extended; a non-zero exponent gets its explicit leading bit,
        // as every value arithmetic makes has it.
        std::uint64_t significand = 0;
        std::uint16_t signAndExponent = 0;
        std::memcpy(&significand, data, sizeof significand);
        std::memcpy(&signAndExponent, data + 8, sizeof signAndExponent);
        if ((signAndExponent & 0x7FFF) != 0) {
            significand |= std::uint64_t{1} << 63;
        }
        long double value = 0;
        std::memcpy(&value, &significand, sizeof significand);
        std::memcpy(reinterpret_cast<char*>(&value) + 8, &signAndExponent, sizeof signAndExponent);
        values.push_back(value);
    }
    const int width = static_cast<int>(size % 24) - 2;
    for (const long double value : values) {
        CheckWriting(value, width);
    }
    return 0;
}
