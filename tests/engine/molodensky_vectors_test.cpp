// The engine against an independent reference, bit for bit: 600 points over the six rows
// (tests/data/engine_sample.txt), with and without the height, and under a caller's x87
// precision control.
#include "engine/molodensky.h"

#include "platform/float_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace geodatum {
namespace {

// An 80-bit extended value as its two fields: sign and biased exponent, and the significand
// with its explicit integer bit.
struct Bits {
    std::uint16_t signExponent;
    std::uint64_t significand;

    bool operator==(const Bits&) const = default;
};

static_assert(std::numeric_limits<long double>::digits == 64);

Bits BitsOf(long double value) {
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &value, sizeof bytes);
    Bits bits{};
    std::memcpy(&bits.significand, bytes, 8);
    std::memcpy(&bits.signExponent, bytes + 8, 2);
    return bits;
}

void PrintTo(const Bits& bits, std::ostream* out) {
    char text[24];
    std::snprintf(text, sizeof text, "%04X%016llX", static_cast<unsigned>(bits.signExponent),
                  static_cast<unsigned long long>(bits.significand));
    *out << text;
}

// Twenty hex digits as written in the reference file.
Bits ParseBits(const std::string& hex) {
    EXPECT_EQ(hex.size(), 20u) << hex;
    Bits bits{};
    std::from_chars(hex.data(), hex.data() + 4, bits.signExponent, 16);
    std::from_chars(hex.data() + 4, hex.data() + hex.size(), bits.significand, 16);
    return bits;
}

// The decimal text of an input, correctly rounded to extended as the reference read it.
long double ParseDecimal(const std::string& text) {
    long double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

struct Vector {
    int line;
    int index;
    TGeoPoint point;
    Bits latitude, longitude, height; // with the C library's sine and cosine
};

// Each line: index, latitude, longitude and height as decimal text, the three expected
// results, then "x87" and the results with the processor's own sine and cosine (not used: the
// engine takes the C library's).
std::vector<Vector> LoadVectors() {
    const std::string path = std::string(GEODATUM_TEST_DATA_DIR) + "/engine_sample.txt";
    std::ifstream in(path);
    EXPECT_TRUE(in.is_open()) << "cannot read " << path;
    std::vector<Vector> vectors;
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::istringstream fields(text);
        std::string latitude, longitude, height, expected[3], marker;
        Vector v{};
        v.line = line;
        fields >> v.index >> latitude >> longitude >> height >> expected[0] >> expected[1] >>
            expected[2] >> marker;
        EXPECT_EQ(marker, "x87") << path << ":" << line;
        v.point = {ParseDecimal(latitude), ParseDecimal(longitude), ParseDecimal(height)};
        v.latitude = ParseBits(expected[0]);
        v.longitude = ParseBits(expected[1]);
        v.height = ParseBits(expected[2]);
        vectors.push_back(v);
    }
    return vectors;
}

std::string Describe(const Bits& bits) {
    std::ostringstream out;
    PrintTo(bits, &out);
    return out.str();
}

// A transformed point against the expected bits of a vector.
::testing::AssertionResult HasBits(const std::optional<TGeoPoint>& out, const Vector& expected) {
    if (!out) {
        return ::testing::AssertionFailure() << "no point, line " << expected.line;
    }
    const struct {
        const char* name;
        Bits actual, wanted;
    } fields[] = {{"latitude", BitsOf(out->Latitude), expected.latitude},
                  {"longitude", BitsOf(out->Longitude), expected.longitude},
                  {"height", BitsOf(out->Height), expected.height}};
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (const auto& field : fields) {
        if (field.actual != field.wanted) {
            result = ::testing::AssertionFailure();
        }
    }
    if (!result) {
        result << "line " << expected.line << ":";
        for (const auto& field : fields) {
            result << " " << field.name << " " << Describe(field.actual)
                   << (field.actual == field.wanted ? "" : " expected " + Describe(field.wanted));
        }
    }
    return result;
}

class PinnedVectors : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_vectors = new std::vector<Vector>(LoadVectors());
        // 100 points for each of the six rows.
        ASSERT_EQ(s_vectors->size(), 600u);
        for (int index = 0; index < TransformationCount; ++index) {
            EXPECT_EQ(std::count_if(s_vectors->begin(), s_vectors->end(),
                                    [index](const Vector& v) { return v.index == index; }),
                      100)
                << index;
        }
    }
    static void TearDownTestSuite() {
        delete s_vectors;
        s_vectors = nullptr;
    }

    static const std::vector<Vector>& Vectors() { return *s_vectors; }

private:
    static inline std::vector<Vector>* s_vectors = nullptr;
};

TEST_F(PinnedVectors, WithHeightEveryBitMatches) {
    for (const Vector& v : Vectors()) {
        EXPECT_TRUE(HasBits(TransformPoint(v.index, v.point, true), v));
    }
}

TEST_F(PinnedVectors, WithoutHeightLatitudeAndLongitudeMatchAndHeightIsUntouched) {
    for (const Vector& v : Vectors()) {
        Vector untouchedHeight = v;
        untouchedHeight.height = BitsOf(v.point.Height);
        EXPECT_TRUE(HasBits(TransformPoint(v.index, v.point, false), untouchedHeight));
    }
}

// Workers converting at once share no state: each gets the reference bits, and a point that
// fails in one worker, raising error flags there, disturbs no other.
TEST_F(PinnedVectors, ConcurrentCallersGetTheSameBitsAndErrors) {
    constexpr int Workers = 4;
    constexpr int Rounds = 20;
    std::vector<int> mismatches(Workers, 0);
    std::vector<int> wrongErrors(Workers, 0);
    std::vector<std::thread> threads;
    for (int worker = 0; worker < Workers; ++worker) {
        threads.emplace_back([&, worker] {
            for (int round = 0; round < Rounds; ++round) {
                for (std::size_t i = 0; i < Vectors().size(); ++i) {
                    const Vector& v =
                        Vectors()[(i + static_cast<std::size_t>(worker) * 150) % Vectors().size()];
                    if (!HasBits(TransformPoint(v.index, v.point, true), v)) {
                        ++mismatches[static_cast<std::size_t>(worker)];
                    }
                    if ((i + static_cast<std::size_t>(worker)) % 7 == 0) {
                        try {
                            (void)TransformPoint(v.index, {1e21L, v.point.Longitude, 0.0L}, true);
                            ++wrongErrors[static_cast<std::size_t>(worker)];
                        } catch (const EZeroDivide&) {
                        } catch (...) {
                            ++wrongErrors[static_cast<std::size_t>(worker)];
                        }
                    }
                }
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (int worker = 0; worker < Workers; ++worker) {
        EXPECT_EQ(mismatches[static_cast<std::size_t>(worker)], 0) << "worker " << worker;
        EXPECT_EQ(wrongErrors[static_cast<std::size_t>(worker)], 0) << "worker " << worker;
    }
}

std::uint16_t X87ControlWord() {
    std::uint16_t control = 0;
    asm volatile("fnstcw %0" : "=m"(control)::"memory");
    return control;
}

void SetX87ControlWord(std::uint16_t control) {
    asm volatile("fldcw %0" ::"m"(control) : "memory");
}

// A caller that rounds the x87 unit to 53 bits (as some runtimes do) neither changes the
// engine's extended results nor loses its own control word.
TEST_F(PinnedVectors, CallersDoublePrecisionControlChangesNoBit) {
    const std::uint16_t original = X87ControlWord();
    // Precision control 10 (53-bit significand) in bits 8-9, the rest as found.
    const auto caller = static_cast<std::uint16_t>((original & ~0x0300u) | 0x0200u);
    ASSERT_NE(caller, original);

    struct Outcome {
        std::optional<TGeoPoint> point;
        std::uint16_t controlAfter;
    };
    std::vector<Outcome> outcomes;
    outcomes.reserve(Vectors().size());
    SetX87ControlWord(caller);
    for (const Vector& v : Vectors()) {
        auto point = TransformPoint(v.index, v.point, true);
        outcomes.push_back({point, X87ControlWord()});
    }
    SetX87ControlWord(original);

    for (std::size_t i = 0; i < outcomes.size(); ++i) {
        const Vector& v = Vectors()[i];
        const Outcome& outcome = outcomes[i];
        EXPECT_EQ(outcome.controlAfter, caller) << "line " << v.line;
        EXPECT_TRUE(HasBits(outcome.point, v));
    }
}

} // namespace
} // namespace geodatum
