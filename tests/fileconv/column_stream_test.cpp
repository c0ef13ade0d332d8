// Whole column files: golden input and output pairs byte for byte, read in blocks of every
// size, the first error stopping, --keep-going with its counts, and lines beyond the limit.
// The golden outputs were written by tests/columns/make_golden.py from the reference vectors'
// expected bits (see its comment for the command), not by this program.
#include "fileconv/convert_columns.h"

#include "columns/csv_fields.h"
#include "fileconv/test_files.h"

#include <gtest/gtest.h>

#include <span>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace geodatum {
namespace {

struct RunResult {
    TColumnRun Run;
    std::string Out;
    std::vector<TLineError> Errors;
};

// Converts input handed over in blocks of at most blockSize bytes.
RunResult RunColumns(std::string_view input, const TColumnOptions& options, int index,
                     std::size_t blockSize = 64 * 1024) {
    RunResult result;
    std::size_t position = 0;
    const TByteSource source = [&](char* buffer, std::size_t capacity) {
        const std::size_t n = std::min({capacity, blockSize, input.size() - position});
        std::memcpy(buffer, input.data() + position, n);
        position += n;
        return n;
    };
    const TByteSink sink = [&](std::string_view bytes) { result.Out += bytes; };
    const TErrorSink errors = [&](const TLineError& error) { result.Errors.push_back(error); };
    result.Run = ConvertColumnStream(options, MakeTableTransform(index), source, sink, errors);
    return result;
}

struct GoldenCase {
    const char* Input;
    const char* Expected;
    int Index;
    TColumnOptions Options;
};

void PrintTo(const GoldenCase& golden, std::ostream* out) {
    *out << golden.Input << " -> " << golden.Expected;
}

TColumnOptions DecimalComma() {
    TColumnOptions options;
    options.DecimalComma = true;
    return options;
}

TColumnOptions NineDecimals() {
    TColumnOptions options;
    options.DegreeDecimals = 9;
    options.MetreDecimals = 4;
    return options;
}

TColumnOptions DmsFour() {
    TColumnOptions options;
    options.SecondsDecimals = 4;
    return options;
}

class ColumnGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(ColumnGolden, WritesExactlyTheExpectedBytesWhateverTheBlocks) {
    const GoldenCase& golden = GetParam();
    const std::string input = testing::ReadBytes(testing::GoldenPath(golden.Input));
    const std::string expected = testing::ReadBytes(testing::GoldenPath(golden.Expected));
    ASSERT_FALSE(input.empty());
    for (const std::size_t blockSize :
         {std::size_t{1}, std::size_t{2}, std::size_t{7}, std::size_t{64 * 1024}}) {
        const RunResult result = RunColumns(input, golden.Options, golden.Index, blockSize);
        EXPECT_EQ(result.Out, expected) << "blocks of " << blockSize;
        EXPECT_TRUE(result.Errors.empty()) << result.Errors.front().Message;
        EXPECT_FALSE(result.Run.Stopped);
        EXPECT_EQ(result.Run.LeftOut, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ColumnGolden,
    ::testing::Values(
        // A spreadsheet export: ';', decimal comma, a header, CR LF.
        GoldenCase{"columns_br_export.csv", "columns_br_export_2.csv", 2, DecimalComma()},
        // IDs and attributes after the coordinates, quoted fields, a comment, LF.
        GoldenCase{"columns_ids.csv", "columns_ids_2.csv", 2, TColumnOptions{}},
        GoldenCase{"columns_ids.csv", "columns_ids_2_d9.csv", 2, NineDecimals()},
        // A DMS list in every form, tabs, mixed line ends, written in DMS.
        GoldenCase{"columns_dms.txt", "columns_dms_3.txt", 3, DmsFour()}));

TEST(ConvertColumnStream, CountsTheRecordsAndStopsAtTheFirstError) {
    const std::string input =
        "lat,lon\r\n-30.5,-51.25\r\n# x\r\n-30,-51\r\n-30.5,-51.25x\r\n1,2\r\n";
    TColumnOptions options;
    options.DegreeDecimals = 4;
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{3}, std::size_t{64 * 1024}}) {
        const RunResult result = RunColumns(input, options, 2, blockSize);
        EXPECT_EQ(result.Out, "lat,lon\r\n-30.5005,-51.2505\r\n# x\r\n-30.0005,-51.0005\r\n")
            << "blocks of " << blockSize;
        EXPECT_TRUE(result.Run.Stopped);
        EXPECT_EQ(result.Run.Lines, 5);
        EXPECT_EQ(result.Run.Records, 3);
        EXPECT_EQ(result.Run.LeftOut, 1);
        ASSERT_EQ(result.Errors.size(), 1u);
        EXPECT_EQ(result.Errors[0].Line, 5);
        EXPECT_EQ(result.Errors[0].Column, 2);
        EXPECT_EQ(result.Errors[0].Message, "Invalid numeric input: '-51.25x'");
    }
}

TEST(ConvertColumnStream, KeepGoingReportsEveryBadLineAndCountsThem) {
    std::string input = "\xEF\xBB\xBFid;lat;lon\n";
    std::string expected = input;
    for (int i = 1; i <= 1204; ++i) {
        if (i == 14 || i == 500 || i == 1204) {
            input += std::to_string(i) + ";23,5.1;-46,6\n";
        } else {
            input += std::to_string(i) + ";-30,5;-51,25\n";
            expected += std::to_string(i) + ";-30,5005;-51,2505\n";
        }
    }
    TColumnOptions options = DecimalComma();
    options.KeepGoing = true;
    options.DegreeDecimals = 4;
    const RunResult result = RunColumns(input, options, 2, 4096);
    EXPECT_EQ(result.Out, expected);
    EXPECT_FALSE(result.Run.Stopped);
    EXPECT_EQ(result.Run.Lines, 1205);
    EXPECT_EQ(result.Run.Records, 1204);
    EXPECT_EQ(result.Run.LeftOut, 3);
    ASSERT_EQ(result.Errors.size(), 3u);
    EXPECT_EQ(result.Errors[0].Line, 15);
    EXPECT_EQ(result.Errors[1].Line, 501);
    EXPECT_EQ(result.Errors[2].Line, 1205);
    EXPECT_EQ(result.Errors[2].Column, 2);
    EXPECT_EQ(result.Errors[2].Message, "Invalid numeric input: '23,5.1'");
}

// The converter made for the file's layout converts its records, and the header line gets the
// appended column's name.
TEST(ConvertColumnStream, ConverterMadeForTheLayoutAndAppendedColumn) {
    const std::string input = "\xEF\xBB\xBFid;lat;lon\r\n# c\r\n1;-30,5;-51,25\r\n\r\n2;-30;-51";
    TColumnOptions options = DecimalComma();
    options.DegreeDecimals = 4;
    options.Appended = TAppendedColumn{"distance_m", 3};
    // The appended value: the latitude as read.
    const TBatchTransform transform = [](std::span<TGeoPoint> points, bool withHeight,
                                         std::span<long double> appended,
                                         std::vector<TPointFailure>&) {
        for (std::size_t i = 0; i < points.size(); ++i) {
            appended[i] = points[i].Latitude;
            points[i] = *TransformPoint(2, points[i], withHeight);
        }
    };
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{3}, std::size_t{64 * 1024}}) {
        std::vector<TColumnLayout> layouts;
        const TChunkConverterFactory makeConverter = [&](const TColumnLayout& layout) {
            layouts.push_back(layout);
            return TChunkConverter([converter = TColumnConverter(layout, options, transform)](
                                       std::string_view text, std::int64_t firstLine,
                                       std::string& out, std::vector<TLineError>& errors) {
                return converter.ConvertChunk(text, firstLine, out, errors);
            });
        };
        std::string out;
        std::size_t position = 0;
        const TColumnRun run = ConvertColumnStream(
            options, makeConverter,
            [&](char* buffer, std::size_t capacity) {
                const std::size_t n = std::min({capacity, blockSize, input.size() - position});
                std::memcpy(buffer, input.data() + position, n);
                position += n;
                return n;
            },
            [&](std::string_view bytes) { out += bytes; },
            [](const TLineError& error) { ADD_FAILURE() << error.Message; });
        EXPECT_EQ(out, "\xEF\xBB\xBFid;lat;lon;distance_m\r\n# c\r\n1;-30,5005;-51,2505;-30,500\r\n"
                       "\r\n2;-30,0005;-51,0005;-30,000")
            << "blocks of " << blockSize;
        EXPECT_EQ(run.Records, 2);
        ASSERT_EQ(layouts.size(), 1u);
        EXPECT_EQ(layouts[0].Delimiter, TDelimiter::Semicolon);
        EXPECT_EQ(layouts[0].Columns.Latitude, 2);
        EXPECT_EQ(layouts[0].Columns.Longitude, 3);
        EXPECT_EQ(layouts[0].Columns.Height, 0);
    }
}

TEST(ConvertColumnStream, ByteOrderMarkBeforeDataIsKept) {
    TColumnOptions options;
    options.DegreeDecimals = 4;
    const RunResult result = RunColumns("\xEF\xBB\xBF-30.5 -51.25 100\r\n", options, 2, 2);
    EXPECT_EQ(result.Out, "\xEF\xBB\xBF-30.5005 -51.2505 103.397\r\n");
}

TEST(ConvertColumnStream, OnlyHeaderAndCommentsAreCopied) {
    const std::string input = "# nothing yet\r\nlat;lon\r";
    const RunResult result = RunColumns(input, TColumnOptions{}, 2, 3);
    EXPECT_EQ(result.Out, input);
    EXPECT_EQ(result.Run.Lines, 2);
    EXPECT_EQ(result.Run.Records, 0);
    EXPECT_TRUE(RunColumns("", TColumnOptions{}, 2).Out.empty());
}

TEST(ConvertColumnStream, HeaderNamingNoCoordinatesStopsEvenWhenKeepingGoing) {
    TColumnOptions options;
    options.KeepGoing = true;
    const RunResult result = RunColumns("# a\nnorth,east\n1,2\n", options, 2);
    EXPECT_TRUE(result.Run.Stopped);
    EXPECT_EQ(result.Out, "# a\nnorth,east\n");
    ASSERT_EQ(result.Errors.size(), 1u);
    EXPECT_EQ(result.Errors[0].Line, 2);
}

TEST(ConvertColumnStream, LineBeyondTheLimitIsAnErrorForThatLine) {
    // In the preamble and among the records, whole in one block or spread over many.
    const std::string longLine(MaxLineLength + 1, '7');
    const std::string input =
        "lat,lon\n#" + longLine + "\r\n-30.5,-51.25\n" + longLine + "\r\n-30,-51\n" + longLine;
    TColumnOptions options;
    options.DegreeDecimals = 4;
    options.KeepGoing = true;
    for (const std::size_t blockSize : {std::size_t{1}, std::size_t{4096}, std::size_t{3 << 20}}) {
        const RunResult result = RunColumns(input, options, 2, blockSize);
        EXPECT_EQ(result.Out, "lat,lon\n-30.5005,-51.2505\n-30.0005,-51.0005\n")
            << "blocks of " << blockSize;
        ASSERT_EQ(result.Errors.size(), 3u) << "blocks of " << blockSize;
        EXPECT_EQ(result.Errors[0].Line, 2);
        EXPECT_EQ(result.Errors[1].Line, 4);
        EXPECT_EQ(result.Errors[2].Line, 6);
        EXPECT_EQ(result.Errors[1].Message, "line longer than 1 MiB");
        EXPECT_EQ(result.Run.Lines, 6);
        EXPECT_EQ(result.Run.LeftOut, 3);
    }
    options.KeepGoing = false;
    const RunResult stopped = RunColumns(input, options, 2, 4096);
    EXPECT_TRUE(stopped.Run.Stopped);
    EXPECT_EQ(stopped.Out, "lat,lon\n");
    ASSERT_EQ(stopped.Errors.size(), 1u);
    EXPECT_EQ(stopped.Errors[0].Line, 2);
}

// The chunk converters of the table's row `index` for whatever layout is found.
TChunkConverterFactory TableConverters(const TColumnOptions& options, int index) {
    return [options, index](const TColumnLayout& layout) {
        return TChunkConverter(
            [converter = TColumnConverter(layout, options, MakeTableTransform(index))](
                std::string_view text, std::int64_t firstLine, std::string& out,
                std::vector<TLineError>& errors) {
                return converter.ConvertChunk(text, firstLine, out, errors);
            });
    };
}

// A stop request ends reading: every whole line read before it is converted and written, the
// lines counted are exactly those written, and nothing after them is.
TEST(ConvertColumnStream, StopRequestEndsAfterTheLinesRead) {
    std::string input = "lat,lon\n";
    std::string expected = input;
    for (int i = 0; i < 4000; ++i) {
        input += i % 2 == 0 ? "-30.5,-51.25\n" : "-30,-51\n";
        expected += i % 2 == 0 ? "-30.5005,-51.2505\n" : "-30.0005,-51.0005\n";
    }
    TColumnOptions options;
    options.DegreeDecimals = 4;
    for (const int stopAfterReads : {0, 1, 7, 30}) {
        SCOPED_TRACE(stopAfterReads);
        std::atomic<int> stop{stopAfterReads == 0 ? 1 : 0};
        int reads = 0;
        std::size_t position = 0;
        std::string out;
        int progressCalls = 0;
        TStreamControl control;
        control.Stop = &stop;
        control.Progress = [&](const TColumnRun&) { ++progressCalls; };
        const TColumnRun run = ConvertColumnStream(
            options, TableConverters(options, 2),
            [&](char* buffer, std::size_t capacity) {
                if (++reads == stopAfterReads) {
                    stop = 1; // this block is read, and its whole lines dealt with
                }
                const std::size_t n =
                    std::min({capacity, std::size_t{1000}, input.size() - position});
                std::memcpy(buffer, input.data() + position, n);
                position += n;
                return n;
            },
            [&](std::string_view bytes) { out += bytes; },
            [](const TLineError& error) { ADD_FAILURE() << error.Message; }, control);
        EXPECT_TRUE(run.Interrupted);
        EXPECT_FALSE(run.Stopped);
        // The lines wholly within the bytes read, all of them written.
        const std::string_view read = std::string_view(input).substr(0, 1000 * stopAfterReads);
        const auto wholeLines = std::count(read.begin(), read.end(), '\n');
        const auto lines = std::count(out.begin(), out.end(), '\n');
        EXPECT_EQ(lines, wholeLines);
        EXPECT_EQ(run.Lines, lines);
        EXPECT_TRUE(expected.starts_with(out));
        // A piece is cut every 2048 lines; the last one is written when reading ends.
        EXPECT_EQ(progressCalls, wholeLines / 2048 + 1);
    }
}

// A source that fails: the whole lines it gave before are converted and written, the line it
// was in the middle of is not, and its exception comes out.
TEST(ConvertColumnStream, SourceFailureComesAfterTheWholeLinesBeforeIt) {
    const std::string given = "lat,lon\r\n-30.5,-51.25\r\n-30,-51\r\n-30,-5";
    TColumnOptions options;
    options.DegreeDecimals = 4;
    bool failed = false;
    std::string out;
    EXPECT_THROW(ConvertColumnStream(
                     options, TableConverters(options, 2),
                     [&](char* buffer, std::size_t capacity) -> std::size_t {
                         if (failed) {
                             ADD_FAILURE() << "read after the failure";
                         }
                         if (!out.empty() || capacity < given.size()) {
                             failed = true;
                             throw std::runtime_error("read failed");
                         }
                         std::memcpy(buffer, given.data(), given.size());
                         out = "given";
                         return given.size();
                     },
                     [&](std::string_view bytes) { out += bytes; },
                     [](const TLineError& error) { ADD_FAILURE() << error.Message; }),
                 std::runtime_error);
    EXPECT_EQ(out, "givenlat,lon\r\n-30.5005,-51.2505\r\n-30.0005,-51.0005\r\n");
}

// A line of exactly the longest length whose CR ends a read is whole: the CR ends it whatever
// comes next.
TEST(ConvertColumnStream, LineOfTheLongestLengthEndingAReadInACr) {
    // The first line brings the CR of the second to the last byte of a 4096-byte read.
    const std::string first = std::string(4094, '#') + "\n";
    const std::string longest = "#" + std::string(MaxLineLength - 1, 'x');
    const std::string input = first + longest + "\r\n-30.5,-51.25\r\n";
    ASSERT_EQ((first.size() + longest.size() + 1) % 4096, 0u);
    TColumnOptions options;
    options.DegreeDecimals = 4;
    const RunResult result = RunColumns(input, options, 2, 4096);
    EXPECT_TRUE(result.Errors.empty());
    EXPECT_EQ(result.Out, first + longest + "\r\n-30.5005,-51.2505\r\n");
}

} // namespace
} // namespace geodatum
