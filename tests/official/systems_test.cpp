/*
 * Tests how typed system names become EPSG codes and how DescribeSystem resolves them through a
 * PROJ context on the build tree. EpsgCodeOf accepts several spellings of a handful of datums,
 * bare and prefixed EPSG codes and Brazilian UTM zones, and gives nullopt for anything else.
 * DescribeSystem adds a label, PROJ's name, a kind and whether the system has a height, and throws
 * EOfficialError with a specific reason for systems it cannot read.
 */
#include "official/systems.h"

#include "official/official_error.h"
#include "official/proj_context.h"
#include "official_test_support.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace geodatum {
namespace {

TEST(Systems, EpsgCodeOfNamesAndCodes) {
    // The expected code, or nullopt where the text must be refused.
    struct Case {
        std::string_view text;
        std::optional<int> code;
    };
    // Case, spaces, hyphens, a slash for the parentheses and a trailing space do not change a
    // datum name, while a bare number, a sign, an inner space, trailing letters, zero, a code too
    // large or another authority do. In the shown zones the SAD69 southern codes run as 29170 plus
    // the zone (22S gives 29192, 25S gives 29195) and SIRGAS2000 southern ones as 31960 plus the
    // zone (23S gives 31983); zone 17S, 23N, a three-digit zone, a missing or doubled hemisphere
    // and WGS84 zones are refused.
    const Case cases[] = {
        {"SAD69", 4618},
        {"sad69", 4618},
        {"SAD69(96)", 5527},
        {"ca1970-72", 4225},
        {"CA1961", 5524},
        {"WGS84", 4326},
        {"Sirgas2000", 4674},
        {"EPSG:31983", 31983},
        {"epsg:4618", 4618},
        // Names as users type them.
        {"SIRGAS 2000", 4674},
        {"SIRGAS-2000", 4674},
        {"SAD 69", 4618},
        {"SAD-69", 4618},
        {"SAD69/96", 5527},
        {"SAD69(96) ", 5527},
        {"C\xC3\xB3rrego Alegre 1961", 5524},
        {"CORREGO ALEGRE 1970-72", 4225},
        {"C\xF3rrego Alegre 1970-72", 4225}, // Windows-1252
        {"WGS 84", 4326},
        {"WGS-84", 4326},
        {"4674", 4674},
        // UTM zones, with the codes `projinfo EPSG:n` names "SAD69 / UTM zone 22S" and so on.
        {"SIRGAS2000/UTM23S", 31983},
        {"SAD69 UTM 22S", 29192},
        {"sirgas 2000 / utm zone 18s", 31978},
        {"SAD69/UTM25S", 29195},
        {"SIRGAS2000/UTM22N", 31976},
        {"SAD69/UTM18N", 29168},
        {"SAD69/UTM17S", std::nullopt}, // outside Brazil
        {"SAD69/UTM23N", std::nullopt},
        {"SAD69/UTM023S", std::nullopt},
        {"SAD69/UTM23", std::nullopt},
        {"SAD69/UTM23SS", std::nullopt},
        {"WGS84/UTM23S", std::nullopt},
        {"", std::nullopt},
        {"SIRGAS", std::nullopt},
        {"SAD69;", std::nullopt},
        {"Corrego Alegre", std::nullopt},
        {"-4618", std::nullopt},
        {"46 18", std::nullopt},
        {"EPSG:", std::nullopt},
        {"EPSG:-4618", std::nullopt},
        {"EPSG:+4618", std::nullopt},
        {"EPSG:4618x", std::nullopt},
        {"EPSG: 4618", std::nullopt},
        {"EPSG:0", std::nullopt},
        {"EPSG:99999999999", std::nullopt},
        {"ESRI:102033", std::nullopt},
    };
    for (const Case& c : cases) {
        // The text is quoted in the failure message so that leading or trailing spaces show.
        EXPECT_EQ(EpsgCodeOf(c.text), c.code) << "'" << c.text << "'";
    }
}

// Names, kinds and axes as `projinfo EPSG:n -o WKT2_2019` (PROJ 9.1.1) shows them.
TEST(Systems, DescribeFromTheDatabase) {
    // One expected description per text: the label geodatum shows, the EPSG code, PROJ's name, the
    // kind and whether a height axis is present.
    struct Case {
        std::string_view text;
        std::string_view label;
        int code;
        std::string_view projName;
        TSystemKind kind;
        bool hasHeight;
    };
    // A recognised name gets its canonical label (sad 69 utm 22s becomes SAD69/UTM22S), an EPSG
    // text keeps its form and a bare number becomes EPSG:n; EPSG:4979 is the one case with a
    // height.
    const Case cases[] = {
        {"SAD69", "SAD69", 4618, "SAD69", TSystemKind::Geographic, false},
        {"ca1961", "CA1961", 5524, "Corrego Alegre 1961", TSystemKind::Geographic, false},
        {"EPSG:4674", "EPSG:4674", 4674, "SIRGAS 2000", TSystemKind::Geographic, false},
        {"EPSG:29192", "EPSG:29192", 29192, "SAD69 / UTM zone 22S", TSystemKind::Projected, false},
        {"sad 69 utm 22s", "SAD69/UTM22S", 29192, "SAD69 / UTM zone 22S", TSystemKind::Projected,
         false},
        {"Sirgas 2000", "SIRGAS2000", 4674, "SIRGAS 2000", TSystemKind::Geographic, false},
        {"4674", "EPSG:4674", 4674, "SIRGAS 2000", TSystemKind::Geographic, false},
        {"EPSG:31983", "EPSG:31983", 31983, "SIRGAS 2000 / UTM zone 23S", TSystemKind::Projected,
         false},
        {"EPSG:4979", "EPSG:4979", 4979, "WGS 84", TSystemKind::Geographic, true},
        // Northing before easting in the database; the order of our coordinates does not follow.
        {"EPSG:31467", "EPSG:31467", 31467, "DHDN / 3-degree Gauss-Kruger zone 3",
         TSystemKind::Projected, false},
    };
    // One context for all cases; building it already fails the test if a grid or the database is
    // missing.
    const TProjContext context(testing::BuildTreePaths());
    for (const Case& c : cases) {
        const TSystemInfo info = DescribeSystem(context, c.text);
        EXPECT_EQ(info.Label, c.label) << c.text;
        EXPECT_EQ(info.EpsgCode, c.code) << c.text;
        EXPECT_EQ(info.ProjName, c.projName) << c.text;
        EXPECT_EQ(info.Kind, c.kind) << c.text;
        EXPECT_EQ(info.HasHeight, c.hasHeight) << c.text;
    }
}

TEST(Systems, RefusedSystemsSayWhy) {
    struct Case {
        std::string_view text;
        std::string_view message;
    };
    // Each message names the reason: an unknown name lists the accepted spellings, an absent code
    // says so, and geocentric or vertical systems, units other than degrees and metres, and axes
    // other than east and north are each refused with PROJ's name of the system in parentheses.
    const Case cases[] = {
        {"SAD", "unknown system 'SAD': use SAD69, SAD69(96), CA1970-72, CA1961, WGS84, "
                "SIRGAS2000, a UTM zone such as SIRGAS2000/UTM23S, or EPSG:code"},
        {"EPSG:99999", "EPSG:99999 is not a coordinate reference system in PROJ's database"},
        {"EPSG:4978", "EPSG:4978 (WGS 84) is neither a geographic nor a projected system"},
        {"EPSG:5703", "EPSG:5703 (NAVD88 height) is neither a geographic nor a projected system"},
        {"EPSG:2222", "EPSG:2222 (NAD83 / Arizona East (ft)) measures in foot; geodatum reads "
                      "degrees and metres"},
        {"EPSG:4807", "EPSG:4807 (NTF (Paris)) measures in grad; geodatum reads degrees and "
                      "metres"},
        {"EPSG:2053", "EPSG:2053 (Hartebeesthoek94 / Lo29) has axes other than east and north; "
                      "geodatum reads only those"},
    };
    const TProjContext context(testing::BuildTreePaths());
    for (const Case& c : cases) {
        // A case that returns is recorded with ADD_FAILURE, which does not stop the loop, so the
        // later cases still run; an exception of another type leaves the loop and fails the test.
        try {
            (void)DescribeSystem(context, c.text);
            ADD_FAILURE() << c.text << " accepted";
        } catch (const EOfficialError& error) {
            EXPECT_EQ(std::string_view(error.what()), c.message);
        }
    }
}

} // namespace
} // namespace geodatum
