// The layout step: header names, header detection, the automatic delimiter, byte-order mark,
// comments and the failures that stop before any record.
#include "columns/column_layout.h"
#include "support/layout_text.h"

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
        // Numbered, and cut short as dBase field names are.
        {"LAT1", Latitude},
        {"LONG1", Longitude},
        {"lon_2", Longitude},
        {"Latitude2", Latitude},
        {"LATITUD", Latitude},
        {"LONGITUD", Longitude},
        {"longi", Longitude},
        {"lati", Latitude},
        {"la", None},
        {"lo1", None},
        {"latitudes", None},
        {"1984", None},
        {"H2", Height},
        {"lat.", Latitude}, // by its first word
        {"lat_deg", Latitude},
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
        {"lat", None},       {"longitude", None}, {"este_m", Easting},  {"", None},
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
    // Fields 1 and 3 are not coordinates: with --columns 2,3 the line is a header; with
    // --columns 3,2 its field 2 reads as a longitude, so it is data (failing on field 3).
    ExpectLayout("1,lat,lon\n7,-23.5,-46.6\n",
                 Options(false, std::nullopt, TColumnSelection{2, 3, 0}),
                 {Ready, 10, 2, TDelimiter::Comma, 2, 3, 0});
    ExpectLayout("1,2,lat\n7,-46.6,-23.5\n",
                 Options(false, std::nullopt, TColumnSelection{3, 2, 0}),
                 {Ready, 0, 1, TDelimiter::Comma, 3, 2, 0});
    ExpectLayout("1,2,3\n7,-46.6,-23.5\n", Options(false, std::nullopt, TColumnSelection{3, 2, 0}),
                 {Ready, 0, 1, TDelimiter::Comma, 3, 2, 0});
    // A delimiter given is not judged: under ',' the line is one field, begun like a number, so
    // data that fails with its column rather than a header copied unconverted.
    ExpectLayout("-23.5;-46.6\n", Options(false, std::nullopt, std::nullopt, TDelimiter::Comma),
                 {Ready, 0, 1, TDelimiter::Comma, 1, 2, 0});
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

// The names people give their columns, matched by their first word: a unit in parentheses and
// what follows '_' or '.' say nothing of the column.
TEST(FindLayout, HeaderNamesPeopleUseFindTheirColumns) {
    struct Case {
        const char* Text;
        TCoordinateUnit Unit;
        int Latitude, Longitude, Height;
    };
    constexpr auto degrees = TCoordinateUnit::Degrees;
    constexpr auto metres = TCoordinateUnit::Metres;
    const Case cases[] = {
        {"id;lat.;lon.\n1;-23,5;-46,6\n", degrees, 2, 3, 0},
        {"id;Lat (graus);Long (graus)\n1;-23,5;-46,6\n", degrees, 2, 3, 0},
        {"id;lat_dd;lon_dd\n1;-23,5;-46,6\n", degrees, 2, 3, 0},
        {"LON_SAD69;LAT_SAD69;id\n-46,6;-23,5;1\n", degrees, 2, 1, 0},
        {"id;lng;lat\n1;-46,6;-23,5\n", degrees, 3, 2, 0},
        {"FID;POINT_X;POINT_Y\n1;-46,6;-23,5\n", degrees, 3, 2, 0},
        {"lat;lon;Altitude (m)\n-23,5;-46,6;760\n", degrees, 1, 2, 3},
        {"lat;lon;Altitude Elipsoidal\n-23,5;-46,6;760\n", degrees, 1, 2, 3},
        {"lat;lon;alt_elip\n-23,5;-46,6;760\n", degrees, 1, 2, 3},
        {"id;norte;leste\n1;7186000;674000\n", metres, 3, 2, 0},
        {"FID;POINT_X;POINT_Y\n1;674000;7186000\n", metres, 2, 3, 0},
        // A whole name or a first word before "x" and "y".
        {"x;y;lat_dd;lon_dd\n1;2;-23,5;-46,6\n", degrees, 3, 4, 0},
        // One pair numbered, or named as dBase cuts names short.
        {"ID;LAT1;LONG1;H1\n1;-23,5;-46,6;760\n", degrees, 2, 3, 4},
        {"NOME;LATITUD;LONGITUD\nP;23 30 0 S;46 36 0 W\n", degrees, 2, 3, 0},
        {"id;lon2;lat2\n1;-46,6;-23,5\n", degrees, 3, 2, 0},
        {"E1;N1\n674000;7186000\n", metres, 1, 2, 0},
    };
    for (const Case& c : cases) {
        TColumnOptions options = Options(true);
        options.SourceUnit = c.Unit;
        const TLayoutResult result = FindLayout(c.Text, true, options);
        ASSERT_EQ(result.Status, TLayoutStatus::Ready) << c.Text << result.Error.Message;
        EXPECT_EQ(result.Layout.Columns.Latitude, c.Latitude) << c.Text;
        EXPECT_EQ(result.Layout.Columns.Longitude, c.Longitude) << c.Text;
        EXPECT_EQ(result.Layout.Columns.Height, c.Height) << c.Text;
        EXPECT_TRUE(result.Layout.Warnings.empty()) << c.Text;
    }
}

// Two fields that could be one coordinate leave it in doubt: refused, both named.
TEST(FindLayout, TwoCandidatesForOneColumnAreRefused) {
    struct Case {
        const char* Text;
        TCoordinateUnit Unit;
        int Column;
        const char* Message;
    };
    const Case cases[] = {
        {"id,lat,lon,LAT_SAD69\n1,-23.5,-46.6,-23.4\n", TCoordinateUnit::Degrees, 4,
         "the header names two latitude columns, 'lat' (column 2) and 'LAT_SAD69' (column 4); "
         "give the columns with --columns LAT,LON[,H]"},
        {"lon_sirgas,lat,lon_sad69\n-46.6,-23.5,-46.5\n", TCoordinateUnit::Degrees, 3,
         "the header names two longitude columns, 'lon_sirgas' (column 1) and 'lon_sad69' "
         "(column 3); give the columns with --columns LAT,LON[,H]"},
        {"E,N,h,Altitude\n674000,7186000,1,2\n", TCoordinateUnit::Metres, 4,
         "the header names two height columns, 'h' (column 3) and 'Altitude' (column 4); give "
         "the columns with --columns E,N[,H]"},
        // Two coordinate pairs, as the agency's tables have them: both named, never one taken.
        {"LAT1,LONG1,LATITUDE,LONGITUD\n-23.5,-46.6,23 30 0 S,46 36 0 W\n",
         TCoordinateUnit::Degrees, 0,
         "the header names two coordinate pairs: LAT1/LONG1 and LATITUDE/LONGITUD; give the pair "
         "to convert with --columns 1,2 or --columns 3,4"},
        {"lat1,lon1,latitude,longitude\n-23.5,-46.6,-23.5,-46.6\n", TCoordinateUnit::Degrees, 0,
         "the header names two coordinate pairs: lat1/lon1 and latitude/longitude; give the pair "
         "to convert with --columns 1,2 or --columns 3,4"},
        {"id,lat_sad69,lat_sirgas,lon_sad69,lon_sirgas,h\n1,-23.5,-23.5,-46.6,-46.6,760\n",
         TCoordinateUnit::Degrees, 0,
         "the header names two coordinate pairs: lat_sad69/lon_sad69 and lat_sirgas/lon_sirgas; "
         "give the pair to convert with --columns 2,4,6 or --columns 3,5,6"},
        {"X1,Y1,X2,Y2\n674000,7186000,674100,7186100\n", TCoordinateUnit::Metres, 0,
         "the header names two coordinate pairs: X1/Y1 and X2/Y2; give the pair to convert with "
         "--columns 1,2 or --columns 3,4"},
    };
    for (const Case& c : cases) {
        TColumnOptions options = Options();
        options.SourceUnit = c.Unit;
        const TLayoutResult result = FindLayout(c.Text, true, options);
        EXPECT_EQ(result.Status, TLayoutStatus::Failed) << c.Text;
        EXPECT_EQ(result.Error.Line, 1) << c.Text;
        EXPECT_EQ(result.Error.Column, c.Column) << c.Text;
        EXPECT_EQ(result.Error.Message, c.Message);
    }
}

// A header split by the wrong delimiter names nothing: the message shows its fields as split
// and the delimiter that finds the columns.
TEST(FindLayout, HeaderSplitByTheWrongDelimiterSuggestsTheRightOne) {
    struct Case {
        const char* Text;
        TColumnOptions Options;
        const char* Message;
    };
    const Case cases[] = {
        {"lat;lon;h\n-23.5;-46.6;760\n",
         Options(false, std::nullopt, std::nullopt, TDelimiter::Comma),
         "the header names no latitude column: split by ',' its fields are 'lat;lon;h'; with "
         "--delimiter ';' they name the columns"},
        // Under a decimal comma ',' is not judged a delimiter on numbers holding commas.
        {"lat,lon\n-23,5;-46,6\n", Options(true),
         "the header names no latitude column: split by ';' its fields are 'lat,lon'; with "
         "--delimiter ',' they name the columns"},
    };
    for (const Case& c : cases) {
        const TLayoutResult result = FindLayout(c.Text, true, c.Options);
        EXPECT_EQ(result.Status, TLayoutStatus::Failed) << c.Text;
        EXPECT_EQ(result.Error.Message, c.Message);
    }
    // No other delimiter helps: the old advice.
    EXPECT_EQ(FindLayout("id;nome\n1;2\n", true, Options()).Error.Message,
              "the header names no latitude column; give the columns with --columns LAT,LON[,H]");
}

// A field that seems a height but is not read: the heights would be 0 and left as they are,
// so the layout carries a warning naming it and the --columns that reads it.
TEST(FindLayout, UnreadHeightColumnIsAWarning) {
    struct Case {
        const char* Text;
        const char* Warning; // empty for none
    };
    const Case cases[] = {
        {"id,lat,lon,hgt\n1,-23.5,-46.6,760\n",
         "'hgt' may be a height column, but it is not read: the heights are taken as 0 and not "
         "converted; to read it, give --columns 2,3,4"},
        {"lat,lon,cota\n-23.5,-46.6,760\n",
         "'cota' may be a height column, but it is not read: the heights are taken as 0 and not "
         "converted; to read it, give --columns 1,2,3"},
        {"lon,lat,Elevacao_m\n-46.6,-23.5,760\n",
         "'Elevacao_m' may be a height column, but it is not read: the heights are taken as 0 "
         "and not converted; to read it, give --columns 2,1,3"},
        {"lat,lon,altura\n-23.5,-46.6,760\n", ""}, // read: no warning
        {"lat,lon,nome\n-23.5,-46.6,P\n", ""},
    };
    for (const Case& c : cases) {
        const TLayoutResult result = FindLayout(c.Text, true, Options());
        ASSERT_EQ(result.Status, TLayoutStatus::Ready) << c.Text;
        if (*c.Warning == '\0') {
            EXPECT_TRUE(result.Layout.Warnings.empty()) << c.Text;
            continue;
        }
        ASSERT_EQ(result.Layout.Warnings.size(), 1u) << c.Text;
        EXPECT_EQ(result.Layout.Warnings[0].Line, 1);
        EXPECT_EQ(result.Layout.Warnings[0].Message, c.Warning);
    }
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

// A first line is a header only when it holds no coordinate: a data line mistaken for one would
// be copied unconverted without a word. In doubt it is data, and fails with its column.
TEST(FindLayout, FirstLineHoldingCoordinatesIsData) {
    const auto dataAt1 = [](TDelimiter delimiter, int height) {
        return Layout{Ready, 0, 1, delimiter, 1, 2, height};
    };
    // Numbers holding decimal commas, quoted in a ','-separated export.
    ExpectLayout("\"-23,55052\",\"-46,633309\",760\n", Options(true),
                 dataAt1(TDelimiter::Comma, 3));
    // Seconds marks after digits are no quotes.
    ExpectLayout("23\xC2\xB0"
                 "33'1.872\"S,46\xC2\xB0"
                 "38'1.5\"W\n",
                 Options(), dataAt1(TDelimiter::Comma, 0));
    // Mistyped or out of range, with the lines below or alone.
    for (const char* first : {"S 23 33 1.87.2;W 46 38 1.5", "S 95;W 46.6", "E 23;W 46.6",
                              "S 23 61;W 46.6", "S 23 33 1.8x;W 4b 38 1.5", "x;W 46 38 1.5",
                              // One readable coordinate beside a bad field is data.
                              "x;46\xC2\xB0"
                              "38'W"}) {
        ExpectLayout(std::string(first) + "\nS 22 54 24.6;W 43 10 22.4\n", Options(),
                     dataAt1(TDelimiter::Semicolon, 0));
        ExpectLayout(std::string(first) + "\n", Options(), dataAt1(TDelimiter::Semicolon, 0));
    }
}

// Real headers: names, units in parentheses, years, digits inside a name.
TEST(FindLayout, RealHeadersAreStillFound) {
    ExpectLayout("id,lat,lon,2024\n1,-23.5,-46.6,7\n", Options(),
                 {Ready, 16, 2, TDelimiter::Comma, 2, 3, 0});
    ExpectLayout("2023,2024,lat,lon\n1,2,-23.5,-46.6\n", Options(),
                 {Ready, 18, 2, TDelimiter::Comma, 3, 4, 0});
    ExpectLayout("ponto;latitude;longitude\nP1;-23,5;-46,6\n", Options(true),
                 {Ready, 25, 2, TDelimiter::Semicolon, 2, 3, 0});
    const TColumnOptions second = Options(true, std::nullopt, TColumnSelection{2, 3, 0});
    ExpectLayout("ponto;latitude (graus);longitude (graus)\nP1;-23,5;-46,6\n", second,
                 {Ready, 41, 2, TDelimiter::Semicolon, 2, 3, 0});
    ExpectLayout("nome;Lat (\xC2\xB0);Lon (\xC2\xB0)\nP1;S 23 33 1,8;W 46 38 1,5\n", second,
                 {Ready, 23, 2, TDelimiter::Semicolon, 2, 3, 0});
    ExpectLayout("id,lat_1984,lon_1984\n1,-23.5,-46.6\n",
                 Options(false, std::nullopt, TColumnSelection{2, 3, 0}),
                 {Ready, 21, 2, TDelimiter::Comma, 2, 3, 0});
}

// The automatic delimiter is judged on the first data lines together: one line's ';' or tab in
// a text field, or a first line whose only ',' is inside quotes, does not decide alone.
TEST(FindLayout, DelimiterJudgedOnSeveralLines) {
    ExpectLayout("1,Rua A; casa 2,-23.5,-46.6\n2,Rua B,-22.9,-43.1\n", Options(),
                 {Ready, 0, 1, TDelimiter::Comma, 1, 2, 3});
    ExpectLayout("id,nome,lat,lon\n1,Rua A; casa 2,-23.5,-46.6\n2,Rua B,-22.9,-43.1\n", Options(),
                 {Ready, 16, 2, TDelimiter::Comma, 3, 4, 0});
    ExpectLayout("-23.5 -46.6 \"Silva, J\"\n-22.9 -43.1 Costa\n", Options(),
                 {Ready, 0, 1, TDelimiter::Blanks, 1, 2, 3});
    // A ',' typed on one line of a blank-separated file: that line fails, not every line.
    ExpectLayout("-23.5 -46.6 760\n-22.9, -43.1 5\n-15.7 -47.8 1100\n", Options(),
                 {Ready, 0, 1, TDelimiter::Blanks, 1, 2, 3});
    ExpectLayout("lat lon h\n-23.5 -46.6 760\n-22.9, -43.1 5\n-15.7 -47.8 1100\n", Options(),
                 {Ready, 10, 2, TDelimiter::Blanks, 1, 2, 3});
}

// The finder waits for the lines after the first data line unless the input ends or enough is
// held, and answers alike however the text was cut: every start of it gives NeedMore or the
// answer on the whole text.
TEST(FindLayout, JudgedAlikeWhereverTheInputIsCut) {
    const std::string texts[] = {
        "# x\nid,nome,lat,lon\n1,Rua A; casa,-23.5,-46.6\n2,Rua "
        "B,-22.9,-43.1\n\n3,C,1,2\n4,D,1,2\n5,E,1,2\n",
        "S 23 33 1.87.2;W 46 38 1.5\r\nS 22 54 24.6;W 43 10 22.4\r\n",
        "\xEF\xBB\xBFlat,lon\r-23.5,-46.6\r-22.9,-43.1\r",
    };
    for (const std::string& text : texts) {
        const TLayoutResult whole = FindLayout(text, true, Options());
        ASSERT_EQ(whole.Status, Ready) << text;
        for (std::size_t cut = 0; cut < text.size(); ++cut) {
            const TLayoutResult start = FindLayout(text.substr(0, cut), false, Options());
            if (start.Status == TLayoutStatus::NeedMore) {
                continue;
            }
            EXPECT_EQ(start.Status, Ready) << cut;
            EXPECT_EQ(start.Preamble, whole.Preamble) << cut;
            EXPECT_EQ(start.Layout.Delimiter, whole.Layout.Delimiter) << cut;
            EXPECT_EQ(start.Layout.Columns.Latitude, whole.Layout.Columns.Latitude) << cut;
        }
    }
    // Five data lines are enough; so are 64 KiB without them.
    EXPECT_EQ(FindLayout("1,2\n3,4\n", false, Options()).Status, TLayoutStatus::NeedMore);
    EXPECT_EQ(FindLayout("1,2\n3,4\n5,6\n7,8\n9,0\n", false, Options()).Status, Ready);
    const std::string comments(TLayoutFinder::LookAheadBytes, '#');
    EXPECT_EQ(FindLayout("1,2\n" + comments, false, Options()).Status, Ready);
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
