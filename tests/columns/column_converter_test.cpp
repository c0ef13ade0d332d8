// Records converted in place: fields and line ends kept byte for byte, located errors, chunks
// with and without --keep-going, several threads at once, and the exact engine's values in
// fixed and DMS form.
#include "columns/column_converter.h"

#include "columns/csv_fields.h"
#include "columns/exact_decimal.h"
#include "platform/conversions.h"
#include "support/layout_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace geodatum {
namespace {

using testing::ExpectedDms;
using testing::ExpectedFixed;
using testing::ExtendedFromBits;

// A transform whose results are read at a glance: one degree north, two degrees west, half a
// metre up; a latitude of exactly 45 fails as the engine's errors do.
TGeoPoint Shift(const TGeoPoint& point, bool withHeight) {
    // The comparison is exact, so only an input that parses to exactly 45 trips it. The error
    // test's row "a;45;-46,6;1" expects this message at column 0, which shows that a failure
    // thrown by the transform names no field.
    if (point.Latitude == 45.0L) {
        throw std::runtime_error("Floating point overflow");
    }
    // The height moves only when withHeight is true and is otherwise passed through untouched. In
    // the metres test, height "1" becomes "1.50" because a height column is given there.
    return {point.Latitude + 1.0L, point.Longitude - 2.0L,
            withHeight ? point.Height + 0.5L : point.Height};
}

// Column numbers count fields from 1, and 0 means the column is absent. With Semicolon, 3, 1, 0,
// the line "-46.25;a;-23.5;b" takes its latitude from field 3 and its longitude from field 1, and
// has no height.
TColumnLayout LayoutOf(TDelimiter delimiter, int latitude, int longitude, int height) {
    TColumnLayout layout;
    layout.Delimiter = delimiter;
    // The brace order is latitude, longitude, height, which matches the selection's members.
    // Swapping arguments here swaps the roles of the fields.
    layout.Columns = {latitude, longitude, height};
    return layout;
}

// This sets only the plain decimal counts. DMS output is turned on separately through
// SecondsDecimals, as the DMS tests do after calling this.
TColumnOptions Decimals(int degrees, int metres, bool decimalComma = false) {
    TColumnOptions options;
    options.DegreeDecimals = degrees;
    options.MetreDecimals = metres;
    options.DecimalComma = decimalComma;
    return options;
}

// Bundles the three results of one ConvertLine call, so each case can check the outcome, the text
// and the error together.
struct Converted {
    TLineOutcome Outcome;
    std::string Out;
    TLineError Error;
};

Converted Convert(const TColumnConverter& converter, std::string_view line,
                  std::int64_t lineNumber = 1) {
    // Out starts as "<" so every expectation can prove the converter appends after what the buffer
    // already holds. On failure it stays exactly "<". Outcome starts as Failed and is always
    // overwritten by the return value.
    Converted result{TLineOutcome::Failed, "<", {}};
    result.Outcome = converter.ConvertLine(line, lineNumber, result.Out, result.Error);
    return result;
}

TEST(ConvertLine, ReplacesTheCoordinateFieldsInPlace) {
    struct Case {
        TColumnLayout Layout;
        TColumnOptions Options;
        const char* Line;
        const char* Expected;
    };
    // Traced values: -23.5 + 1 = -22.5 and -46.25 - 2 = -48.25. At one decimal -48.25 is written
    // "-48.3", and the height 10.5 at zero decimals is written "11", so exact halves round away
    // from zero. In "-23,-46,9" under ',' the fields read as -23 and -46. They become -22,00 and
    // -48,00, which hold the delimiter and so are quoted.
    const Case cases[] = {
        // IDs before, attributes after, quoting of untouched fields kept.
        {LayoutOf(TDelimiter::Comma, 2, 3, 4), Decimals(2, 1),
         "P1,-23.5,-46.25,760,\"Sé, \"\"centro\"\"\",,x",
         "<P1,-22.50,-48.25,760.5,\"Sé, \"\"centro\"\"\",,x"},
        // Longitude before latitude, no height.
        {LayoutOf(TDelimiter::Semicolon, 3, 1, 0), Decimals(3, 3), "-46.25;a;-23.5;b",
         "<-48.250;a;-22.500;b"},
        // Blanks around fields and runs of blanks kept.
        {LayoutOf(TDelimiter::Blanks, 1, 2, 3), Decimals(1, 0), "  -23.5 \t -46.25   10  ",
         "<  -22.5 \t -48.3   11  "},
        {LayoutOf(TDelimiter::Comma, 1, 2, 0), Decimals(1, 0), " -23.5 , -46.25 ",
         "< -22.5 , -48.3 "},
        // Quoted coordinates stay quoted.
        {LayoutOf(TDelimiter::Comma, 1, 2, 0), Decimals(2, 0), "\"-23.5\", \"-46.25\" ,z",
         "<\"-22.50\", \"-48.25\" ,z"},
        // A decimal comma: under ';' as is, under ',' the new field is quoted.
        {LayoutOf(TDelimiter::Semicolon, 1, 2, 3), Decimals(2, 2, true), "-23,5;-46,25;1,25",
         "<-22,50;-48,25;1,75"},
        {LayoutOf(TDelimiter::Comma, 1, 2, 0), Decimals(2, 2, true), "\"-23,5\",\"-46,25\",9",
         "<\"-22,50\",\"-48,25\",9"},
        {LayoutOf(TDelimiter::Comma, 1, 2, 0), Decimals(2, 2, true), "-23,-46,9",
         "<\"-22,00\",\"-48,00\",9"},
        // Windows-1252 bytes and tabs pass through.
        {LayoutOf(TDelimiter::Tab, 2, 3, 0), Decimals(0, 0), "S\xE3o Paulo\t-23.5\t-46.5\t\xB0",
         "<S\xE3o Paulo\t-23\t-49\t\xB0"},
        // Blank lines and comments are copied.
        {LayoutOf(TDelimiter::Comma, 1, 2, 0), Decimals(2, 0), "  # -23.5,-46.25",
         "<  # -23.5,-46.25"},
        {LayoutOf(TDelimiter::Comma, 1, 2, 0), Decimals(2, 0), " \t ", "< \t "},
    };
    // Layout and options are fixed at construction, so each case needs its own converter.
    for (const Case& c : cases) {
        const TColumnConverter converter(c.Layout, c.Options, Shift);
        const Converted result = Convert(converter, c.Line);
        // NE rather than EQ Converted lets the blank and comment rows pass, whatever non-failing
        // outcome they report. The message is printed only to explain a failure.
        EXPECT_NE(result.Outcome, TLineOutcome::Failed) << c.Line << ": " << result.Error.Message;
        EXPECT_EQ(result.Out, c.Expected) << c.Line;
    }
}

TEST(ConvertLine, DmsOutputInQuotedAndPlainFields) {
    TColumnOptions options = Decimals(8, 3);
    // Setting SecondsDecimals switches the degree columns to DMS with two decimals of seconds. The
    // eight degree decimals then no longer shape the text.
    options.SecondsDecimals = 2;
    const TColumnConverter converter(LayoutOf(TDelimiter::Comma, 1, 2, 0), options, Shift);
    // -23.5 shifts to -22.5 and is written as 22°30'00.00" with S in place of the sign; the degree
    // sign is the UTF-8 pair C2 B0. The unquoted field carries the seconds mark as a bare quote.
    EXPECT_EQ(Convert(converter, "-23.5,-46.25").Out, "<22\xC2\xB0"
                                                      "30'00.00\"S,48\xC2\xB0"
                                                      "15'00.00\"W");
    // Inside quotes a quote is doubled.
    EXPECT_EQ(Convert(converter, "\"23 30 0 S\",\"46 15 0 W\"").Out, "<\"22\xC2\xB0"
                                                                     "30'00.00\"\"S\",\"48\xC2\xB0"
                                                                     "15'00.00\"\"W\"");
    // With KeepHeightText the height field " 760,10 " comes out byte for byte, blanks included,
    // without the +0.5 shift. DecimalComma also turns the seconds' mark into ',', as in "00,00".
    options.KeepHeightText = true;
    options.DecimalComma = true;
    const TColumnConverter keeping(LayoutOf(TDelimiter::Semicolon, 1, 2, 3), options, Shift);
    EXPECT_EQ(Convert(keeping, "-23,5;-46,25; 760,10 ").Out, "<22\xC2\xB0"
                                                             "30'00,00\"S;48\xC2\xB0"
                                                             "15'00,00\"W; 760,10 ");
}

TEST(ConvertLine, ErrorsNameTheLineAndTheColumn) {
    struct Case {
        const char* Line;
        int Column;
        const char* Message;
    };
    // Column is the 1-based field number where reading failed. For a missing field it is the first
    // selected field that is absent: "a" lacks field 2, and "a;-23,5;-46,6" lacks the height in
    // field 4. The message quotes the raw field, quotes and stray text included.
    const Case cases[] = {
        {"a;23,5.1;-46,6;1", 2, "Invalid numeric input: '23,5.1'"},
        {"a;123,5;-46,6;1", 2, "latitude out of range: 123,5"},
        {"a;-23,5;-361;1", 3, "longitude out of range: -361"},
        {"a;23 61 0 S;-46,6;1", 2, "minutes must not exceed 60: 23 61 0 S"},
        {"a;-23,5;46:38:60,5W;1", 3, "seconds must not exceed 60: 46:38:60,5W"},
        {"a;-23,5S;-46,6;1", 2, "sign and hemisphere letter together: -23,5S"},
        {"a;23,5E;-46,6;1", 2, "longitude letter in a latitude: 23,5E"},
        {"a;-23,5;-46,6;1,2,3", 4, "Invalid numeric input: '1,2,3'"},
        {"a;-23,5;-46,6;", 4, "Invalid numeric input: ''"},
        // A quote left open at the line end: a record cut at a line break inside quotes.
        {"a;\"-23,5;-46,6;1", 2, "a quoted field is not closed"},
        {"\"a;-23,5;-46,6;1", 1, "a quoted field is not closed"},
        {"a;-23,5;-46,6;1;\"Rua A", 5, "a quoted field is not closed"},
        {"a;-23,5;-46,6;\"1", 4, "a quoted field is not closed"},
        {"a;\"-23,5\"x;-46,6;1", 2, "Invalid numeric input: '\"-23,5\"x'"},
        {"a;-23,5;-46,6", 4, "the line has only 3 fields"},
        {"a", 2, "the line has only 1 field"},
        {"a;45;-46,6;1", 0, "Floating point overflow"},
    };
    // The decimal comma makes "-23,5" valid and "23,5.1" invalid. The latitude is read from field
    // 2, the longitude from 3 and the height from 4.
    const TColumnConverter converter(LayoutOf(TDelimiter::Semicolon, 2, 3, 4), Decimals(8, 3, true),
                                     Shift);
    for (const Case& c : cases) {
        // The line number given, 14, is only echoed into the error. The converter does not count
        // lines itself here.
        const Converted result = Convert(converter, c.Line, 14);
        EXPECT_EQ(result.Outcome, TLineOutcome::Failed) << c.Line;
        // A failed line appends nothing, not even part of its fields, so the buffer keeps just the
        // "<" put there beforehand.
        EXPECT_EQ(result.Out, "<") << c.Line; // nothing appended
        EXPECT_EQ(result.Error.Line, 14) << c.Line;
        EXPECT_EQ(result.Error.Column, c.Column) << c.Line;
        EXPECT_EQ(result.Error.Message, c.Message) << c.Line;
    }
}

TEST(ConvertLine, LineLongerThanTheLimitFails) {
    const TColumnConverter converter(LayoutOf(TDelimiter::Comma, 1, 2, 0), Decimals(1, 1), Shift);
    std::string line = "1,2,";
    // The line holds exactly MaxLineLength bytes and still converts, so the limit is inclusive.
    // One byte more fails at column 0, before any field is read.
    line.resize(MaxLineLength, 'x');
    EXPECT_EQ(Convert(converter, line).Outcome, TLineOutcome::Converted);
    line += 'x';
    const Converted tooLong = Convert(converter, line, 9);
    EXPECT_EQ(tooLong.Outcome, TLineOutcome::Failed);
    EXPECT_EQ(tooLong.Error.Line, 9);
    EXPECT_EQ(tooLong.Error.Column, 0);
    EXPECT_EQ(tooLong.Error.Message, "line longer than 1 MiB");
}

// Seven lines with every line end mixed in: CRLF, LF, a lone CR after "3,4", and a last line with
// no end at all. Their starts are at bytes 0, 10, 15, 19, 20, 24 and 29.
constexpr std::string_view MixedChunk = "# pontos\r\n"
                                        "1,2\r\n"
                                        "x,2\n"
                                        "\n"
                                        "3,4\r"
                                        "5,y\r\n"
                                        "7,8";

TEST(ConvertChunk, StopsAtTheFirstFailure) {
    const TColumnConverter converter(LayoutOf(TDelimiter::Comma, 1, 2, 0), Decimals(0, 0), Shift);
    std::string out = "<";
    std::vector<TLineError> errors;
    const TChunkResult result = converter.ConvertChunk(MixedChunk, 10, out, errors);
    // The comment is copied as it is, and "1,2" becomes "2,0" with its own CRLF kept. Nothing from
    // the failing line reaches the output.
    EXPECT_EQ(out, "<# pontos\r\n2,0\r\n");
    EXPECT_TRUE(result.Stopped);
    EXPECT_EQ(result.Lines, 3);
    EXPECT_EQ(result.Records, 2);
    EXPECT_EQ(result.Failed, 1);
    EXPECT_EQ(result.Consumed, 15u); // the failing line's start
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Line, 12);
    EXPECT_EQ(errors[0].Column, 1);
}

TEST(ConvertChunk, KeepGoingLeavesOutEachBadLine) {
    TColumnOptions options = Decimals(0, 0);
    options.KeepGoing = true;
    const TColumnConverter converter(LayoutOf(TDelimiter::Comma, 1, 2, 0), options, Shift);
    std::string out;
    std::vector<TLineError> errors;
    const TChunkResult result = converter.ConvertChunk(MixedChunk, 1, out, errors);
    // Bad lines vanish together with their line ends, while the blank line's "\n", the lone CR
    // after "4,2" and the unterminated "8,6" are kept as they came. Records is 5 because the
    // comment and blank lines are not records.
    EXPECT_EQ(out, "# pontos\r\n2,0\r\n\n4,2\r8,6");
    EXPECT_FALSE(result.Stopped);
    // All seven lines are counted and Consumed is the whole chunk, since nothing stops early with
    // KeepGoing.
    EXPECT_EQ(result.Lines, 7);
    EXPECT_EQ(result.Records, 5);
    EXPECT_EQ(result.Failed, 2);
    EXPECT_EQ(result.Consumed, MixedChunk.size());
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].Line, 3);
    EXPECT_EQ(errors[0].Message, "Invalid numeric input: 'x'");
    EXPECT_EQ(errors[1].Line, 6);
    EXPECT_EQ(errors[1].Column, 2);
}

TEST(ConvertChunk, SeveralThreadsShareOneConverter) {
    TColumnOptions options;
    options.KeepGoing = true;
    // This uses the real table transform and default options. KeepGoing makes every thread walk
    // the whole chunk, whatever line fails.
    const TColumnConverter converter(LayoutOf(TDelimiter::Semicolon, 2, 3, 4), options,
                                     MakeTableTransform(2));
    std::string chunk;
    // Two thousand generated lines mix decimal latitudes, quoted DMS longitudes with a trailing
    // blank, extra trailing fields on every 97th line, and CRLF on every third line.
    for (int i = 0; i < 2000; ++i) {
        chunk += std::to_string(i) + ";-" + std::to_string(i % 89) + "." + std::to_string(i) +
                 ";\"-4" + std::to_string(i % 10) + " 3" + std::to_string(i % 7) + " 1.5 \";" +
                 std::to_string(i) + (i % 97 == 0 ? ";bad;" : "") + (i % 3 == 0 ? "\r\n" : "\n");
    }
    std::string expected;
    std::vector<TLineError> expectedErrors;
    // A single-threaded run on the same converter gives the reference output and error count.
    converter.ConvertChunk(chunk, 1, expected, expectedErrors);
    std::vector<std::string> outs(4);
    std::vector<std::vector<TLineError>> errors(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < outs.size(); ++t) {
        // Four threads call ConvertChunk at the same time on one const converter, each with its
        // own output and error buffers. Equal results against the reference are what the test
        // expects from sharing.
        threads.emplace_back([&, t] { converter.ConvertChunk(chunk, 1, outs[t], errors[t]); });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    for (std::size_t t = 0; t < outs.size(); ++t) {
        EXPECT_EQ(outs[t], expected);
        EXPECT_EQ(errors[t].size(), expectedErrors.size());
    }
}

// Index 2 rows of the reference vectors: the input as typed and the engine's results' bits.
struct VectorRow {
    const char* Latitude;
    const char* Longitude;
    const char* Height;
    // Each result is kept as hex text of a long double's bits and rebuilt by ExtendedFromBits. The
    // expected text is thus derived from the exact engine value, not from a decimal copy.
    const char* LatitudeBits;
    const char* LongitudeBits;
    const char* HeightBits;
};

// The inputs are written with different numbers of decimals and include integers, a value near
// zero, and large positive and negative heights, so rounding is checked over a wide spread of
// magnitudes.
constexpr VectorRow Index2Rows[] = {
    {"-19", "-40.40311", "2623.1", "C0039800FDA9C47E5711", "C004A19D2C7DDF135FD2",
     "400AA2FC092B4E8D116A"},
    {"-13.6026609", "-34.7", "563.8", "C002D9A6601BC6D080E5", "C0048ACD204FC05DE533",
     "400886FE539190C25DF3"},
    {"3", "-37.89691717", "849.8", "4000BFFAB8A0F945E74C", "C0049796CA2E01331FF1",
     "4008CBD9F9F507BFFAB3"},
    {"13.93285238", "-66.75862487", "6990.01", "4002DEEBD707CB2E79CD", "C0058584B2E96BBC3786",
     "400BD9F189DD95DF3AE0"},
    {"-25.4869", "-55.4203", "1547.6", "C003CBE622D1465A0646", "C004DDAEEC324DB00694",
     "4009C1B1DF09674D858D"},
    {"-0.000000711571", "0.000000176313", "0", "BFF3B703DA2EAB916C64", "3FF0A5646123EF9288AC",
     "C004AF7AE126AC610800"},
    {"-13.9793", "-58.4907", "412236.081", "C002DFACEEA26618C61A", "C004E9F6FED789281560",
     "4011C948DA52E61669E1"},
    {"0.26182245", "-44.8691133", "2193", "3FFD85E032F9ACFF8149", "C004B37A60A368BE56B4",
     "400A8755970E43372720"},
    {"-9.50857286", "-91.93204621", "1192.54", "C002982486EECF02AFBE", "C005B7DD851DB07A62DC",
     "40099879B2AFB4676448"},
    {"-35.5451", "-55.5799", "-561182.930", "C0048E2EB0493133D7E1", "C004DE5269A1FAB80846",
     "C012890136D1559C80F7"},
    {"-30.37391121", "33.26299550", "3970.78", "C003F2FEDFDA10252750", "4004850DBCAEABF9DAEC",
     "400AF7EEEF6A12711DAB"},
    {"-32.4320", "-52.650860390", "2879", "C00481BAE19FBFCFEA47", "C004D29B07ED87499EFC",
     "400AB455079F59931CB8"},
};

TEST(ConvertLine, NineDecimalsAndDmsAreExactAgainstTheEngine) {
    TColumnOptions nine = Decimals(9, 4);
    TColumnOptions dms;
    // Degree decimals are left at their default, since SecondsDecimals alone selects DMS. The
    // expectations show heights at three decimals under default options.
    dms.SecondsDecimals = 4;
    TColumnOptions dmsSix = dms;
    dmsSix.SecondsDecimals = 6;
    const TColumnLayout layout = LayoutOf(TDelimiter::Comma, 2, 3, 4);
    // The three converters share the layout and the table entry, and differ only in output format.
    const TColumnConverter decimalConverter(layout, nine, MakeTableTransform(2));
    const TColumnConverter dmsConverter(layout, dms, MakeTableTransform(2));
    const TColumnConverter dmsSixConverter(layout, dmsSix, MakeTableTransform(2));
    for (const VectorRow& row : Index2Rows) {
        const std::string line =
            std::string("id,") + row.Latitude + "," + row.Longitude + "," + row.Height + ",end";
        const long double latitude = ExtendedFromBits(row.LatitudeBits);
        const long double longitude = ExtendedFromBits(row.LongitudeBits);
        const long double height = ExtendedFromBits(row.HeightBits);
        // ExpectedFixed and ExpectedDms format the exact engine values. Any difference in digit,
        // rounding or sign between converter and engine fails here.
        EXPECT_EQ(Convert(decimalConverter, line).Out, "<id," + ExpectedFixed(latitude, 9) + "," +
                                                           ExpectedFixed(longitude, 9) + "," +
                                                           ExpectedFixed(height, 4) + ",end");
        EXPECT_EQ(Convert(dmsConverter, line).Out, "<id," + ExpectedDms(latitude, true, 4) + "," +
                                                       ExpectedDms(longitude, false, 4) + "," +
                                                       ExpectedFixed(height, 3) + ",end");
        EXPECT_EQ(Convert(dmsSixConverter, line).Out, "<id," + ExpectedDms(latitude, true, 6) +
                                                          "," + ExpectedDms(longitude, false, 6) +
                                                          "," + ExpectedFixed(height, 3) + ",end");
    }
}

// From 15 decimals on the digits past the 18th significant one decide the last decimal: the
// engine's results of the reference vectors written exactly, degrees and metres, with either
// decimal mark.
TEST(ConvertLine, FifteenAndEighteenDecimalsAreTheExactResult) {
    const TColumnLayout layout = LayoutOf(TDelimiter::Semicolon, 2, 3, 4);
    for (const int decimals : {15, 18}) {
        for (const bool comma : {false, true}) {
            const TColumnConverter converter(layout, Decimals(decimals, decimals, comma),
                                             MakeTableTransform(2));
            // The expected text is built with '.' and then given the mark under test, so one
            // helper serves both marks.
            const auto expected = [&](const char* bits) {
                std::string text = ExpectedFixed(ExtendedFromBits(bits), decimals);
                std::replace(text.begin(), text.end(), '.', comma ? ',' : '.');
                return text;
            };
            for (const VectorRow& row : Index2Rows) {
                std::string line = std::string("id;") + row.Latitude + ";" + row.Longitude + ";" +
                                   row.Height + ";end";
                // The input uses the same mark. Under ';' a decimal comma needs no quotes, so the
                // line splits the same way for both marks.
                std::replace(line.begin(), line.end(), '.', comma ? ',' : '.');
                EXPECT_EQ(Convert(converter, line).Out, "<id;" + expected(row.LatitudeBits) + ";" +
                                                            expected(row.LongitudeBits) + ";" +
                                                            expected(row.HeightBits) + ";end")
                    << line << " at " << decimals;
            }
        }
    }
}

TEST(ConvertLine, SameCoordinatesAsTheProgramsOwnFormat) {
    // The worked examples of the program's own format (four and three decimals), as column
    // lines: blank-separated, in DMS, and without a height.
    struct Case {
        int Index;
        TColumnLayout Layout;
        const char* Line;
        const char* Expected;
    };
    const TColumnLayout blanks = LayoutOf(TDelimiter::Blanks, 1, 2, 3);
    // Index selects the table entry, and the outputs differ between entries for the same input. "0
    // 0 0" under entry 3 yields "-0.0000": a longitude that rounds to zero keeps its minus sign.
    // "51 15 0 O" gives the same -51.2505 as "-51.25", so O is read as a western letter.
    const Case cases[] = {
        {2, blanks, "-30.5 -51.25 100", "<-30.5005 -51.2505 103.397"},
        {0, blanks, "-30.5 -51.25 100", "<-30.5000 -51.2499 98.116"},
        {4, blanks, "-30.5 -51.25 100", "<-30.5005 -51.2505 103.766"},
        {2, blanks, "-30 -51 0", "<-30.0005 -51.0005 2.725"},
        {3, blanks, "0 0 0", "<0.0003 -0.0000 43.870"},
        {2, LayoutOf(TDelimiter::Semicolon, 1, 2, 3), "30 30 0 S;51 15 0 O;100",
         "<-30.5005;-51.2505;103.397"},
        {2, LayoutOf(TDelimiter::Blanks, 1, 2, 0), "-30.5 -51.25", "<-30.5005 -51.2505"},
    };
    for (const Case& c : cases) {
        // Four degree decimals and three metre decimals in every case; only the layout and table
        // entry change.
        const TColumnConverter converter(c.Layout, Decimals(4, 3), MakeTableTransform(c.Index));
        EXPECT_EQ(Convert(converter, c.Line).Out, c.Expected) << c.Line;
    }
}

// Easting and northing: plain numbers of any size in, metres decimals out, never DMS.
TEST(ConvertLine, MetresOnEitherSide) {
    struct Case {
        TCoordinateUnit Source;
        TCoordinateUnit Target;
        bool Dms;
        const char* Line;
        const char* Expected;
    };
    using enum TCoordinateUnit;
    // The first selected column goes through Latitude and the second through Longitude, so the
    // easting gains 1 and the northing loses 2: 674000.25 becomes 674001.2500. In the
    // Metres→Metres DMS row, SecondsDecimals is set yet the numbers stay plain. Metres→Degrees
    // gives "674001.000", since degree decimals are 3.
    const Case cases[] = {
        // Heights share the metres' decimals.
        {Metres, Metres, false, "P1,674000.25,7186000,900",
         "<P1,674001.2500,7185998.0000,900.5000"},
        {Metres, Metres, true, "P1,-674000,-7186000.5,0", "<P1,-673999.0000,-7186002.5000,0.5000"},
        // Metres to degrees and back: each side its own decimals.
        {Metres, Degrees, false, "P1,674000,7186000,1", "<P1,674001.000,7185998.000,1.50"},
        {Metres, Degrees, true, "P1,-24.5,-47.25,1",
         "<P1,23\xC2\xB0"
         "30'00.0\"S,49\xC2\xB0"
         "15'00.0\"W,1.50"},
        {Degrees, Metres, true, "P1,23 30 0 S,47.25W,1", "<P1,-22.5000,-49.2500,1.5000"},
    };
    for (const Case& c : cases) {
        TColumnOptions options = Decimals(3, 4);
        options.SourceUnit = c.Source;
        options.TargetUnit = c.Target;
        if (c.Dms) {
            options.SecondsDecimals = 1;
        }
        // Coordinates take the decimals of the target unit. With a Metres target, the coordinates
        // and the height all use 4; with Degrees, the height uses 2 ("1.50") and the coordinates
        // use the degree decimals.
        options.MetreDecimals = c.Target == Metres ? 4 : 2;
        const TColumnConverter converter(LayoutOf(TDelimiter::Comma, 2, 3, 4), options, Shift);
        const Converted result = Convert(converter, c.Line);
        EXPECT_EQ(result.Out, c.Expected) << c.Line << ": " << result.Error.Message;
    }

    // Letters, DMS and the degrees' range checks do not apply to metres.
    TColumnOptions metres = Decimals(3, 3);
    // With a metres source only plain numbers are read. Hemisphere letters, blank-separated DMS
    // parts and degree signs all fail as invalid numbers, quoting the raw field.
    metres.SourceUnit = Metres;
    const TColumnConverter converter(LayoutOf(TDelimiter::Semicolon, 1, 2, 0), metres, Shift);
    const struct {
        const char* Line;
        int Column;
        const char* Message;
    } refused[] = {
        {"674000E;7186000", 1, "Invalid numeric input: '674000E'"},
        {"674000;7186000 S", 2, "Invalid numeric input: '7186000 S'"},
        {"23 30 0;1", 1, "Invalid numeric input: '23 30 0'"},
        {"23\xC2\xB0"
         "30';1",
         1,
         "Invalid numeric input: '23\xC2\xB0"
         "30''"},
    };
    for (const auto& r : refused) {
        const Converted result = Convert(converter, r.Line, 3);
        EXPECT_EQ(result.Outcome, TLineOutcome::Failed) << r.Line;
        EXPECT_EQ(result.Error.Column, r.Column) << r.Line;
        EXPECT_EQ(result.Error.Message, r.Message) << r.Line;
    }
}

// The appended value goes after the last field, with the delimiter and quoting of the line.
TEST(ConvertLine, AppendedColumnFollowsTheLastField) {
    struct Case {
        TDelimiter Delimiter;
        bool DecimalComma;
        const char* Line;
        const char* Expected;
    };
    // The appended value is written with the line's delimiter and mark, quoted when a decimal
    // comma would clash with ','. After a trailing empty field it follows that empty field, and a
    // comment line gets nothing. Traced: -23.5 shifts to -22.5, so 2 × -22.5 = -45, written with 3
    // decimals as -45.000.
    const Case cases[] = {
        {TDelimiter::Comma, false, "P1,-23.5,-46.25,x", "<P1,-22.5,-48.3,x,-45.000"},
        {TDelimiter::Comma, false, "P1,-23.5,-46.25,", "<P1,-22.5,-48.3,,-45.000"},
        {TDelimiter::Semicolon, true, "P1;-23,5;-46,25;x", "<P1;-22,5;-48,3;x;-45,000"},
        {TDelimiter::Comma, true, "P1,\"-23,5\",\"-46,25\"", "<P1,\"-22,5\",\"-48,3\",\"-45,000\""},
        {TDelimiter::Blanks, false, "P1\t-23.5  -46.25 ", "<P1\t-22.5  -48.3  -45.000"},
        {TDelimiter::Tab, false, "P1\t-23.5\t-46.25", "<P1\t-22.5\t-48.3\t-45.000"},
        {TDelimiter::Comma, false, "# P1,-23.5,-46.25", "<# P1,-23.5,-46.25"},
    };
    for (const Case& c : cases) {
        TColumnOptions options = Decimals(1, 1, c.DecimalComma);
        // The pair is the column's name and the decimals of its values. The name is used only by
        // the preamble functions.
        options.Appended = TAppendedColumn{"distance_m", 3};
        // The appended value is twice the converted latitude.
        const TBatchTransform transform = [](std::span<TGeoPoint> points, bool withHeight,
                                             std::span<long double> appended,
                                             std::vector<TPointFailure>&) {
            for (std::size_t i = 0; i < points.size(); ++i) {
                points[i] = Shift(points[i], withHeight);
                // appended is indexed in step with points, so each value lands on the line whose
                // point produced it.
                appended[i] = 2 * points[i].Latitude;
            }
        };
        const TColumnConverter converter(LayoutOf(c.Delimiter, 2, 3, 0), options, transform);
        EXPECT_EQ(Convert(converter, c.Line).Out, c.Expected) << c.Line;
    }
}

TEST(AppendPreamble, HeaderLinesGetTheNameOtherLinesNothing) {
    struct Case {
        TDelimiter Delimiter;
        bool DecimalComma;
        const char* Preamble;
        const char* Expected;
    };
    const Case cases[] = {
        {TDelimiter::Auto, false, "\xEF\xBB\xBF# pontos\r\nid,lat,lon\r\n\n",
         "\xEF\xBB\xBF# pontos\r\nid,lat,lon,distance_m\r\n\n"},
        {TDelimiter::Auto, false, "\xEF\xBB\xBFid\tlat\tlon\r",
         "\xEF\xBB\xBFid\tlat\tlon\tdistance_m\r"},
        {TDelimiter::Auto, true, "id;lat;lon\n", "id;lat;lon;distance_m\n"},
        {TDelimiter::Auto, false, "lat lon\n", "lat lon distance_m\n"},
        // Two header lines given: each is a header line.
        {TDelimiter::Semicolon, false, "Pontos 2021\nlat;lon\n",
         "Pontos 2021;distance_m\nlat;lon;distance_m\n"},
        // A mark alone before the data, and no preamble at all.
        {TDelimiter::Auto, false, "\xEF\xBB\xBF", "\xEF\xBB\xBF"},
        {TDelimiter::Auto, false, "", ""},
    };
    for (const Case& c : cases) {
        TColumnOptions options;
        options.Delimiter = c.Delimiter;
        options.DecimalComma = c.DecimalComma;
        options.Appended = TAppendedColumn{"distance_m", 3};
        std::string out = "<";
        // The preamble is copied byte for byte: BOM, comment lines, blank lines and every kind of
        // line end. Only header lines gain the name, using the delimiter found in them (Auto picks
        // ',', tab, ';' with a decimal comma, or blanks). A BOM alone or an empty preamble stays
        // unchanged.
        AppendPreamble(c.Preamble, options, out);
        EXPECT_EQ(out, std::string("<") + c.Expected) << c.Preamble;
        // Without an appended column the preamble must come back identical. Clearing out first
        // makes this comparison exact, with no leading "<".
        options.Appended.reset();
        out.clear();
        AppendPreamble(c.Preamble, options, out);
        EXPECT_EQ(out, c.Preamble);
    }
    // A name holding the delimiter or a quote is quoted.
    TColumnOptions options;
    // The name holds the delimiter and quotes, so it is quoted with the inner quotes doubled.
    options.Appended = TAppendedColumn{"a,\"b\"", 3};
    std::string out;
    // AppendPreambleLine handles one header line. Under default options the name is added after
    // ','.
    AppendPreambleLine("lat,lon", options, out);
    EXPECT_EQ(out, "lat,lon,\"a,\"\"b\"\"\"");
}

// A batch transform sees the readable records of a chunk in one call, and each point it does
// not convert fails on its own line, in line order among the lines that cannot be read.
// Between a geographic and a projected system the header found names what its coordinate
// columns will hold, in its own style, language and case; one given with --header is copied.
TEST(AppendPreamble, CoordinateColumnsRenamedWhenTheKindChanges) {
    constexpr auto degrees = TCoordinateUnit::Degrees;
    constexpr auto metres = TCoordinateUnit::Metres;
    struct Case {
        TCoordinateUnit From;
        TCoordinateUnit To;
        const char* Header;
        const char* Expected;
        std::optional<TColumnSelection> Columns = std::nullopt;
        std::optional<int> HeaderLines = std::nullopt;
    };
    // Renaming goes by role. Under degrees→metres the latitude column becomes the easting and the
    // longitude the northing, and the reverse holds for metres→degrees. So "id;N;E" gives
    // "id;lon;lat", because E fills the first slot. POINT_X names a longitude in degrees and so
    // becomes POINT_Y, and "x y" becomes "y x". Suffixes such as _SAD69 and digits are kept, unit
    // text in parentheses is dropped, and case and language follow the old name.
    const Case cases[] = {
        {degrees, metres, "id,lat,lon,h", "id,E,N,h"},
        {metres, degrees, "id,E,N,h", "id,lat,lon,h"},
        {metres, degrees, "id;N;E", "id;lon;lat"},
        {degrees, metres, "ID,LAT,LONG", "ID,E,N"},
        {degrees, metres, "id,Latitude,Longitude", "id,Easting,Northing"},
        {degrees, metres, "nome;latitude;longitude;altura", "nome;este;norte;altura"},
        {metres, degrees, "nome;ESTE;NORTE", "nome;LATITUDE;LONGITUDE"},
        {metres, degrees, "Easting\tNorthing", "Latitude\tLongitude"},
        {degrees, metres, "id,Lat (graus),Lon (graus)", "id,E,N"},
        {degrees, metres, "id,LAT_SAD69,LON_SAD69", "id,E_SAD69,N_SAD69"},
        {degrees, metres, "FID,POINT_X,POINT_Y", "FID,POINT_Y,POINT_X"},
        {metres, degrees, "x y", "y x"},
        {degrees, metres, "\"lat\",\"lon\"", "\"E\",\"N\""},
        // A numbered name keeps its number; a name cut short is written whole.
        {degrees, metres, "ID,LAT1,LONG1", "ID,E1,N1"},
        {degrees, metres, "ID,LATITUD,LONGITUD", "ID,EASTING,NORTHING"},
        {degrees, metres, "NOME;LATITUD;LONGITUD", "NOME;ESTE;NORTE"},
        {metres, degrees, "id,E2,N2", "id,lat2,lon2"},
        // Columns given: the names follow the positions.
        {metres, degrees, "N,E", "lon,lat", TColumnSelection{2, 1, 0}},
        {degrees, metres, "a,b", "a,b", TColumnSelection{1, 2, 0}},
        // The same kind, or a header given: copied.
        {degrees, degrees, "lat,lon", "lat,lon"},
        {degrees, metres, "lat,lon", "lat,lon", std::nullopt, 1},
        {degrees, metres, "# lat,lon", "# lat,lon"},
    };
    for (const Case& c : cases) {
        TColumnOptions options;
        options.SourceUnit = c.From;
        options.TargetUnit = c.To;
        // With columns given, the slots follow the selection: {2, 1, 0} makes field 2 ("E") the
        // first slot, so it becomes lat and field 1 becomes lon. Names that identify no coordinate
        // are left alone.
        options.Columns = c.Columns;
        // Any HeaderLines value marks the header as given by the user, and it is copied unrenamed.
        options.HeaderLines = c.HeaderLines;
        std::string out;
        AppendPreambleLine(c.Header, options, out);
        EXPECT_EQ(out, c.Expected) << c.Header;
    }
}

TEST(ConvertChunk, BatchTransformFailuresStandOnTheirLines) {
    // Line numbers run from 20: "1,2" (20), "45,0" (21), "x,2" (22), "# c" (23), "3,4" (24),
    // "45,1" (25), "5,6" (26). Five lines are readable records, and the batch sees them in one
    // call.
    constexpr std::string_view chunk = "1,2\n45,0\nx,2\n# c\n3,4\n45,1\n5,6";
    std::vector<std::size_t> batchSizes;
    const TBatchTransform transform = [&](std::span<TGeoPoint> points, bool withHeight,
                                          std::span<long double>,
                                          std::vector<TPointFailure>& failures) {
        // Records how many points each call receives, which shows how records are grouped into
        // batches.
        batchSizes.push_back(points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            if (points[i].Latitude == 45.0L) {
                failures.push_back({i, "outside " + std::to_string(i)});
            } else {
                points[i] = Shift(points[i], withHeight);
            }
        }
    };
    TColumnOptions options = Decimals(0, 0);
    options.KeepGoing = true;
    const TColumnConverter keepGoing(LayoutOf(TDelimiter::Comma, 1, 2, 0), options, transform);
    std::string out;
    std::vector<TLineError> errors;
    // The three errors come in line order, 21, 22 and 25, mixing batch failures (column 0) with
    // the read failure on field 1. Records is 6 because the comment is the only line that is not a
    // record.
    const TChunkResult all = keepGoing.ConvertChunk(chunk, 20, out, errors);
    EXPECT_EQ(out, "2,0\n# c\n4,2\n6,4");
    EXPECT_EQ(batchSizes, std::vector<std::size_t>{5});
    EXPECT_EQ(all.Lines, 7);
    EXPECT_EQ(all.Records, 6);
    EXPECT_EQ(all.Failed, 3);
    EXPECT_EQ(all.Consumed, chunk.size());
    ASSERT_EQ(errors.size(), 3u);
    const TLineError expected[] = {
        {21, 0, "outside 1"}, {22, 1, "Invalid numeric input: 'x'"}, {25, 0, "outside 3"}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(errors[i].Line, expected[i].Line);
        EXPECT_EQ(errors[i].Column, expected[i].Column);
        EXPECT_EQ(errors[i].Message, expected[i].Message);
    }

    // Stopping: the records up to the first unreadable line go in the batch, and the first
    // failure, wherever it comes from, ends the chunk.
    batchSizes.clear();
    options.KeepGoing = false;
    const TColumnConverter stopping(LayoutOf(TDelimiter::Comma, 1, 2, 0), options, transform);
    out.clear();
    errors.clear();
    const TChunkResult stopped = stopping.ConvertChunk(chunk, 20, out, errors);
    EXPECT_EQ(out, "2,0\n");
    EXPECT_EQ(batchSizes, std::vector<std::size_t>{2});
    EXPECT_TRUE(stopped.Stopped);
    EXPECT_EQ(stopped.Lines, 2);
    EXPECT_EQ(stopped.Records, 2);
    EXPECT_EQ(stopped.Failed, 1);
    // Consumed is 4, the length of "1,2\n", so it points to the start of the first failing line,
    // 21.
    EXPECT_EQ(stopped.Consumed, 4u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].Line, 21);
    EXPECT_EQ(errors[0].Message, "outside 1");
}

// Entries 0, 2, 3 and 4 build above. The indices 6 and -1 throw std::out_of_range when the
// transform is made, not when it is first used.
TEST(MakeTableTransform, RefusesAnIndexOutsideTheTable) {
    EXPECT_THROW(MakeTableTransform(6), std::out_of_range);
    EXPECT_THROW(MakeTableTransform(-1), std::out_of_range);
}

} // namespace
} // namespace geodatum
