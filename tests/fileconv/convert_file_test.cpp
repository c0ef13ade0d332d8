// The conversion loop on real files: golden pairs byte for byte, and what stays when it fails.
#include "fileconv/convert_file.h"

#include "fileconv/test_files.h"
#include "platform/float_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>

namespace geodatum {
namespace {

using testing::GoldenPath;
using testing::ReadBytes;

// Opens input and creates output as the file choice does, then converts with a fixed index.
void Convert(const std::string& inputPath, const std::string& outputPath, int index,
             TConvertReport& report, const TConvertOptions& options = {}) {
    TTextFile input;
    input.AssignFile(inputPath);
    input.Reset();
    TTextFile output;
    output.AssignFile(outputPath);
    output.Rewrite();
    ConvertFile(
        input, output, [index] { return index; }, options, report);
    EXPECT_FALSE(input.IsOpen());
    EXPECT_FALSE(output.IsOpen());
}

struct GoldenCase {
    const char* Input;
    int Index;
    const char* Expected;
};

void PrintTo(const GoldenCase& golden, std::ostream* out) {
    *out << golden.Input << " with index " << golden.Index;
}

class ConvertFileGolden : public testing::ScratchFolderTest,
                          public ::testing::WithParamInterface<GoldenCase> {};

// Record after record, and on three threads in pieces of a few bytes.
TEST_P(ConvertFileGolden, WritesExactlyTheExpectedBytes) {
    const GoldenCase& golden = GetParam();
    const std::string outputPath = Path("out.txt");
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        TConvertOptions options;
        options.Threads = threads;
        options.PieceBytes = 5;
        TConvertReport report;
        Convert(GoldenPath(golden.Input), outputPath, golden.Index, report, options);
        EXPECT_EQ(ReadBytes(outputPath), ReadBytes(GoldenPath(golden.Expected)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , ConvertFileGolden,
    ::testing::Values(
        // The worked examples, with each of three rows.
        GoldenCase{"fileconv_worked_crlf.txt", 0, "fileconv_worked_0.out"},
        GoldenCase{"fileconv_worked_crlf.txt", 2, "fileconv_worked_2.out"},
        GoldenCase{"fileconv_worked_crlf.txt", 4, "fileconv_worked_4.out"},
        GoldenCase{"fileconv_worked_no_eol.txt", 2, "fileconv_worked_2.out"},
        // Empty and blank lines after the last record add no point (0, 0, 0).
        GoldenCase{"fileconv_worked_trailing_lines.txt", 2, "fileconv_worked_2.out"},
        // Ctrl-Z ends the input; the record after it is never read.
        GoldenCase{"fileconv_worked_ctrlz.txt", 2, "fileconv_worked_2.out"},
        // Every kind of line end keeps every record.
        GoldenCase{"fileconv_two_crlf.txt", 2, "fileconv_two_2.out"},
        GoldenCase{"fileconv_two_lf.txt", 2, "fileconv_two_2.out"},
        GoldenCase{"fileconv_two_cr.txt", 2, "fileconv_two_2.out"},
        // Records spanning lines, and numbers after the third on a line dropped.
        GoldenCase{"fileconv_two_split.txt", 2, "fileconv_two_2.out"},
        GoldenCase{"fileconv_two_extra_numbers.txt", 2, "fileconv_two_2.out"},
        // Signs of zero: "-0.0000" for a tiny negative longitude.
        GoldenCase{"fileconv_zero.txt", 0, "fileconv_zero_0.out"},
        GoldenCase{"fileconv_zero.txt", 3, "fileconv_zero_3.out"},
        // An empty or blank input gives an empty output, not the point (0, 0, 0).
        GoldenCase{"fileconv_empty.txt", 0, "fileconv_empty.out"},
        GoldenCase{"fileconv_blanks.txt", 2, "fileconv_empty.out"},
        // No transformation chosen: the input is read through and nothing written.
        GoldenCase{"fileconv_two_crlf.txt", -1, "fileconv_empty.out"},
        GoldenCase{"fileconv_two_crlf.txt", 6, "fileconv_empty.out"}));

using ConvertFileErrors = testing::ScratchFolderTest;

constexpr std::string_view FirstRecord = "-30.5 -51.25 100\r\n";
constexpr std::string_view FirstLine = "-30.5005 -51.2505 103.397\r\n";

struct ErrorCase {
    std::string_view Failing; // the input after two good records
    std::string_view Message;
    std::int64_t Line; // the line named: the unreadable number's, or the failing record's first
};

// A failure after some records: its message, its line, the lines before it kept and both files
// released (the input can be created for writing at once).
TEST_F(ConvertFileErrors, StopsAtTheFailingRecordKeepingTheLinesBefore) {
    const ErrorCase cases[] = {
        {"1,5 2 3\r\n-30 -51 0\r\n", "Invalid numeric input", 3},
        {"-30 -51 abc\r\n", "Invalid numeric input", 3},
        {"\r\n-30 -51\r\n\r\n", "Read beyond end of file", 4},
        {"-30\x1a -51 0\r\n", "Read beyond end of file", 3},
        {"1e21 0 0\r\n", "Floating point division by zero", 3},
        {"1e311 0 0\r\n", "Floating point overflow", 3},
        {"0 1e5120 0\r\n", "Invalid floating point operation", 3},
        // An infinite height is no more written than an infinite latitude or longitude.
        {"0 0 1e5120\r\n-30 -51 0\r\n", "Invalid floating point operation", 3},
        {"0 0 -1e5120\r\n", "Invalid floating point operation", 3},
        {"0 0 +1E+5121\r\n", "Invalid floating point operation", 3},
        {"0 1e4933 0\r\n", "Floating point overflow", 3},
        {"-30\r\n-51\r\n\r\nabc\r\n", "Invalid numeric input", 6},
        {"-30\r\n-51\r\n1e4933\r\n", "Floating point overflow", 5},
        {"-30\r\n\r\n-51\r\n", "Read beyond end of file", 3},
        {"1e21\r\n-51\r\n0\r\n", "Floating point division by zero", 3},
    };
    for (const ErrorCase& error : cases) {
        SCOPED_TRACE(error.Failing);
        const std::string input =
            Write("in.txt",
                  std::string(FirstRecord) + std::string(FirstRecord) + std::string(error.Failing));
        const std::string output = Path("out.txt");
        TConvertReport report;
        try {
            Convert(input, output, 2, report);
            ADD_FAILURE() << "no error";
        } catch (const std::exception& thrown) {
            EXPECT_EQ(std::string_view(thrown.what()), error.Message);
        }
        EXPECT_EQ(report.FailingLine, error.Line);
        EXPECT_EQ(report.FailingFile, TFileSide::None);
        EXPECT_EQ(ReadBytes(output), std::string(FirstLine) + std::string(FirstLine));
        TTextFile reuse;
        reuse.AssignFile(input);
        EXPECT_NO_THROW(reuse.Rewrite()) << "the input is still held";
    }
}

TEST_F(ConvertFileErrors, ErrorTypesCarryTheCodeOrTheFloatingPointKind) {
    TConvertReport report;
    try {
        Convert(Write("in.txt", "1 2\r\n"), Path("out.txt"), 0, report);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, IoReadBeyondEnd);
    }
    EXPECT_THROW(Convert(Write("in.txt", "1e21 0 0"), Path("out.txt"), 0, report), EZeroDivide);
    EXPECT_THROW(Convert(Write("in.txt", "0 0 1e5120"), Path("out.txt"), 0, report), EInvalidOp);
}

// Reading is not transforming: an unreadable number fails even when nothing is to be written.
TEST_F(ConvertFileErrors, NoTransformationChosenStillReadsEveryRecord) {
    TConvertReport report;
    EXPECT_THROW(Convert(Write("in.txt", "1 2 3\r\nx 2 3\r\n"), Path("out.txt"), -1, report),
                 EInOutError);
    EXPECT_EQ(report.FailingLine, 2);
    EXPECT_EQ(ReadBytes(Path("out.txt")), "");
}

// A full device fails when the buffered lines reach it, at the latest when the output closes;
// the error then belongs to no record.
TEST_F(ConvertFileErrors, FullDeviceFailsWithTheSystemCode) {
    TConvertReport report;
    const std::string input = Write("in.txt", std::string(FirstRecord));
    try {
        Convert(input, "/dev/full", 2, report);
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& error) {
        EXPECT_EQ(error.ErrorCode, 112);
        EXPECT_STREQ(error.what(), "I/O error 112");
    }
    EXPECT_EQ(report.FailingLine, 0);
    EXPECT_EQ(report.FailingFile, TFileSide::Output);
    TTextFile reuse;
    reuse.AssignFile(input);
    EXPECT_NO_THROW(reuse.Rewrite()) << "the input is still held";
}

// Many records, so the output buffer fills and reaches the disk more than once.
TEST_F(ConvertFileErrors, ManyRecordsConvertInOrder) {
    std::string in;
    std::string expected;
    for (int i = 0; i < 5000; ++i) {
        in += (i % 2 == 0) ? "-30.5 -51.25 100\r\n" : "-30 -51 0\n";
        expected += (i % 2 == 0) ? "-30.5005 -51.2505 103.397\r\n" : "-30.0005 -51.0005 2.725\r\n";
    }
    TConvertReport report;
    Convert(Write("in.txt", in), Path("out.txt"), 2, report);
    EXPECT_EQ(ReadBytes(Path("out.txt")), expected);
}

// The workers of a conversion: one a processor for 0, never more than the 16 pieces that can be
// in flight (more could never be busy), and a count it gave back unchanged, so that the batch
// command resolves it once and every part of the conversion gets the same number.
TEST(WorkerCount, OneAProcessorAndNoMoreThanCanWork) {
    const struct {
        int Requested;
        int Workers;
    } cases[] = {{1, 1}, {2, 2}, {15, 15}, {16, 16}, {17, 16}, {64, 16}, {256, 16}};
    for (const auto& c : cases) {
        EXPECT_EQ(WorkerCount(c.Requested), c.Workers) << c.Requested;
    }
    EXPECT_EQ(WorkerCount(0), std::min(ProcessorCount(), 16));
    for (int requested = 0; requested <= 300; ++requested) {
        EXPECT_EQ(WorkerCount(WorkerCount(requested)), WorkerCount(requested)) << requested;
    }
}

} // namespace
} // namespace geodatum
