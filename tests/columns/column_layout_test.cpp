// The layout step: header names, header detection, the automatic delimiter, byte-order mark,
// comments and the failures that stop before any record.
#include "columns/column_layout.h"

#include "columns/csv_fields.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace geodatum {
namespace {

TEST(NameHeaderField, IgnoresCaseAccentsAndBlanks) {
    struct Case {
        const char* Text;
        THeaderName Expected;
    };
    using enum THeaderName;
    const Case cases[] = {
        {"lat", Latitude},
        {"Latitude", Latitude},
        {"Y", Latitude},
        {" LAT ", Latitude},
        {"l\xC3\xA1t", Latitude},  // UTF-8 á
        {"L\xC1T", Latitude},      // Windows-1252 Á
        {"la\xCC\x81t", Latitude}, // a + combining acute
        {"lon", Longitude},
        {"LONG", Longitude},
        {"Longitude", Longitude},
        {"x", Longitude},
        {"h", Height},
        {"Alt", Height},
        {"ALTITUDE", Height},
        {"altura", Height},
        {"Height", Height},
        {"elev", Height},
        {"Elevation", Height},
        {"ALT\xC3\x9A"
         "RA",
         Height},
        {"", None},
        {"id", None},
        {"latitud", None},
        {"lat.", None},
        {"lat_deg", None},
        {"l\xC3\xA6t", None}, // æ
        {"longitudelongitudelongitude", None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameHeaderField(c.Text), c.Expected) << c.Text;
    }
}

// In metres x and y name the easting and northing, and the names of degrees name nothing.
TEST(NameHeaderField, MetresNameEastingAndNorthing) {
    struct Case {
        const char* Text;
        THeaderName Expected;
    };
    using enum THeaderName;
    const Case cases[] = {
        {"E", Easting},      {"east", Easting},   {"Easting", Easting}, {"ESTE", Easting},
        {"x", Easting},      {"n", Northing},     {"North", Northing},  {"NORTHING", Northing},
        {"norte", Northing}, {"Y", Northing},     {"altitude", Height}, {"h", Height},
        {"lat", None},       {"longitude", None}, {"este_m", None},     {"", None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NameHeaderField(c.Text, TCoordinateUnit::Metres), c.Expected) << c.Text;
    }
    EXPECT_EQ(NameHeaderField("E"), None);
    EXPECT_EQ(NameHeaderField("norte"), None);
}

struct Layout {
    TLayoutStatus Status;
    std::size_t Preamble;
    std::int64_t FirstLine;
    TDelimiter Delimiter;
    int Latitude, Longitude, Height;
};

TColumnOptions Options(bool decimalComma = false, std::optional<int> headerLines = std::nullopt,
                       std::optional<TColumnSelection> columns = std::nullopt,
                       TDelimiter delimiter = TDelimiter::Auto) {
    TColumnOptions options;
    options.DecimalComma = decimalComma;
    options.HeaderLines = headerLines;
    options.Columns = columns;
    options.Delimiter = delimiter;
    return options;
}

void ExpectLayout(std::string_view text, const TColumnOptions& options, const Layout& expected) {
    const TLayoutResult result = FindLayout(text, true, options);
    EXPECT_EQ(result.Status, expected.Status) << text;
    EXPECT_EQ(result.Preamble, expected.Preamble) << text;
    EXPECT_EQ(result.FirstLine, expected.FirstLine) << text;
    if (expected.Status == TLayoutStatus::Ready) {
        EXPECT_EQ(result.Layout.Delimiter, expected.Delimiter) << text;
        EXPECT_EQ(result.Layout.Columns.Latitude, expected.Latitude) << text;
        EXPECT_EQ(result.Layout.Columns.Longitude, expected.Longitude) << text;
        EXPECT_EQ(result.Layout.Columns.Height, expected.Height) << text;
    }
}

constexpr auto Ready = TLayoutStatus::Ready;

TEST(FindLayout, HeaderNamesChooseTheColumns) {
    ExpectLayout("id;latitude;longitude;altitude\r\n1;-23,5;-46,6;760\r\n", Options(true),
                 {Ready, 32, 2, TDelimiter::Semicolon, 2, 3, 4});
    ExpectLayout("id,x,y,name\n1,-46.6,-23.5,a\n", Options(),
                 {Ready, 12, 2, TDelimiter::Comma, 3, 2, 0});
    ExpectLayout("\"Lat\"\t\"Lon\"\t\"H\"\n-23.5\t-46.6\t1\n", Options(),
                 {Ready, 16, 2, TDelimiter::Tab, 1, 2, 3});
    // The first of two fields with a name counts.
    ExpectLayout("lat lon y x\n1 2 3 4\n", Options(), {Ready, 12, 2, TDelimiter::Blanks, 1, 2, 0});
}

TEST(FindLayout, WithoutHeaderTheFirstTwoOrThreeFields) {
    ExpectLayout("-23.5,-46.6,760\n", Options(), {Ready, 0, 1, TDelimiter::Comma, 1, 2, 3});
    ExpectLayout("-23.5,-46.6\n1,2,3\n", Options(), {Ready, 0, 1, TDelimiter::Comma, 1, 2, 0});
    ExpectLayout("23 33 1.872 S;46 38 1.5 W\n", Options(),
                 {Ready, 0, 1, TDelimiter::Semicolon, 1, 2, 0});
    ExpectLayout("-23,5 -46,6 760\n", Options(true), {Ready, 0, 1, TDelimiter::Blanks, 1, 2, 3});
    // A latitude that is a number but out of range is data, not a header; so is a mistyped
    // number, an empty field, and a DMS value with a decimal comma left in.
    ExpectLayout("123.5,-46.6\n", Options(), {Ready, 0, 1, TDelimiter::Comma, 1, 2, 0});
    ExpectLayout("1;23,5.1;-46,6\n", Options(true, std::nullopt, TColumnSelection{2, 3, 0}),
                 {Ready, 0, 1, TDelimiter::Semicolon, 2, 3, 0});
    ExpectLayout("-23..5,-46.6\n", Options(), {Ready, 0, 1, TDelimiter::Comma, 1, 2, 0});
    ExpectLayout(",-46.6\n", Options(), {Ready, 0, 1, TDelimiter::Comma, 1, 2, 0});
    ExpectLayout("23 33 1,8 S;46 38 1.5 W\n", Options(),
                 {Ready, 0, 1, TDelimiter::Semicolon, 1, 2, 0});
}

TEST(FindLayout, MarkCommentsAndBlankLinesAreCopied) {
    ExpectLayout("\xEF\xBB\xBF-23.5;-46.6\n", Options(),
                 {Ready, 3, 1, TDelimiter::Semicolon, 1, 2, 0});
    ExpectLayout("\xEF\xBB\xBFlat;lon\n-23.5;-46.6\n", Options(),
                 {Ready, 11, 2, TDelimiter::Semicolon, 1, 2, 0});
    ExpectLayout("# survey\n\n  # lat,lon\r\nlat,lon,h\r\n\n# x\n1,2,3\n", Options(),
                 {Ready, 39, 7, TDelimiter::Comma, 1, 2, 3});
}

TEST(FindLayout, HeaderLinesGiven) {
    // Two lines copied whatever they hold; the last that is not a comment names the columns.
    ExpectLayout("-1,-2\nh,lon,lat\n-23.5,-46.6,3\n", Options(false, 2),
                 {Ready, 16, 3, TDelimiter::Comma, 3, 2, 1});
    // None: the first line is data even when it is not a number.
    ExpectLayout("lat,lon\n", Options(false, 0), {Ready, 0, 1, TDelimiter::Comma, 1, 2, 0});
    // A title line then data, with the columns given.
    ExpectLayout("Pontos 2021\n-23.5 -46.6\n", Options(false, 1, TColumnSelection{1, 2, 0}),
                 {Ready, 12, 2, TDelimiter::Blanks, 1, 2, 0});
}

TEST(FindLayout, SelectedColumnsDecideTheHeader) {
    // Fields 1 and 2 are numbers, field 3 is not: with --columns 3,2 the line is a header.
    ExpectLayout("1,2,lat\n7,-46.6,-23.5\n",
                 Options(false, std::nullopt, TColumnSelection{3, 2, 0}),
                 {Ready, 8, 2, TDelimiter::Comma, 3, 2, 0});
    ExpectLayout("1,2,3\n7,-46.6,-23.5\n", Options(false, std::nullopt, TColumnSelection{3, 2, 0}),
                 {Ready, 0, 1, TDelimiter::Comma, 3, 2, 0});
    // A delimiter given is not judged: under ',' the line is one field, not a number.
    ExpectLayout("-23.5;-46.6\n", Options(false, std::nullopt, std::nullopt, TDelimiter::Comma),
                 {TLayoutStatus::NoData, 12, 2, TDelimiter::Auto, 0, 0, 0});
    ExpectLayout("-23.5;-46.6;1\n",
                 Options(false, std::nullopt, std::nullopt, TDelimiter::Semicolon),
                 {Ready, 0, 1, TDelimiter::Semicolon, 1, 2, 3});
}

TEST(FindLayout, AutomaticDelimiterIsJudgedOnTheFirstDataLine) {
    // The header has no ';' but the data does.
    ExpectLayout("lat lon\n-23,5;-46,6\n", Options(true),
                 {TLayoutStatus::Failed, 8, 2, TDelimiter::Auto, 0, 0, 0});
    ExpectLayout("lat;lon\n-23,5;-46,6\n", Options(true),
                 {Ready, 8, 2, TDelimiter::Semicolon, 1, 2, 0});
}

TEST(FindLayout, HeaderWithoutCoordinateNamesFails) {
    const TLayoutResult result = FindLayout("# x\nid,north,east\n1,2,3\n", true, Options());
    EXPECT_EQ(result.Status, TLayoutStatus::Failed);
    EXPECT_EQ(result.Error.Line, 2);
    EXPECT_EQ(result.Error.Column, 0);
    EXPECT_EQ(result.Error.Message,
              "the header names no latitude column; give the columns with --columns LAT,LON[,H]");
    const TLayoutResult noLongitude = FindLayout("lat,east\n1,2\n", true, Options());
    EXPECT_EQ(noLongitude.Error.Message,
              "the header names no longitude column; give the columns with --columns LAT,LON[,H]");
}

TEST(FindLayout, EastingAndNorthingInMetres) {
    TColumnOptions metres = Options();
    metres.SourceUnit = TCoordinateUnit::Metres;
    // Named in either order; x is the easting, not the second coordinate.
    ExpectLayout("id;Norte;Este;alt\n1;7186000;674000;900\n", metres,
                 {Ready, 18, 2, TDelimiter::Semicolon, 3, 2, 4});
    ExpectLayout("x,y\n674000,7186000\n", metres, {Ready, 4, 2, TDelimiter::Comma, 1, 2, 0});
    // Numbers far beyond any latitude are data.
    ExpectLayout("674000.5 7186000 900\n", metres, {Ready, 0, 1, TDelimiter::Blanks, 1, 2, 3});
    const TLayoutResult degrees = FindLayout("lat,lon\n674000,7186000\n", true, metres);
    EXPECT_EQ(degrees.Status, TLayoutStatus::Failed);
    EXPECT_EQ(degrees.Error.Message,
              "the header names no easting column; give the columns with --columns E,N[,H]");
    EXPECT_EQ(FindLayout("e,h\n1,2\n", true, metres).Error.Message,
              "the header names no northing column; give the columns with --columns E,N[,H]");
}

TEST(FindLayout, WaitsForTheFirstDataLine) {
    EXPECT_EQ(FindLayout("# a\nlat,lon\n", false, Options()).Status, TLayoutStatus::NeedMore);
    EXPECT_EQ(FindLayout("lat,lon\n-23.5,-4", false, Options()).Status, TLayoutStatus::NeedMore);
    const TLayoutResult noData = FindLayout("# a\nlat,lon\n", true, Options());
    EXPECT_EQ(noData.Status, TLayoutStatus::NoData);
    EXPECT_EQ(noData.Preamble, 12u);
    const std::string longComment = "#" + std::string(MaxLineLength, 'x');
    EXPECT_EQ(FindLayout(longComment, false, Options()).Status, TLayoutStatus::Failed);
}

} // namespace
} // namespace geodatum
