// Column files on real files: the pipeline against the stream on one thread, whatever the pieces
// (the same bytes, errors in the same order, the same counts and report), the golden pairs in
// pieces of a few bytes, lines too long to hold, a full output near a bad line, and a stop.
#include "fileconv/convert_columns.h"

#include "columns/csv_fields.h"
#include "fileconv/test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace geodatum {
namespace {

using testing::GoldenPath;
using testing::ReadBytes;

// Everything a column conversion shows.
struct Outcome {
    // The bytes read back from the output file; left empty when the caller names its own output
    // path, such as /dev/full.
    std::string Output;
    std::string Error; // the exception's type and message, empty when none
    // Every line error passed to the conversion's Errors callback, in the order it came, so the
    // comparison also checks the order.
    std::vector<TLineError> Errors;
    // The counts returned by ConvertColumnFile; they keep their defaults when the call throws.
    TColumnRun Run;
    TConvertReport Report;

    // Line errors are equal on line, column and message alone. The report counts only through its
    // failing side, its interrupted flag and its last line.
    bool operator==(const Outcome& other) const {
        const auto sameErrors = [](const std::vector<TLineError>& a,
                                   const std::vector<TLineError>& b) {
            // The four-iterator std::equal returns false for vectors of different sizes instead of
            // reading past the shorter one.
            return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                              [](const TLineError& x, const TLineError& y) {
                                  return x.Line == y.Line && x.Column == y.Column &&
                                         x.Message == y.Message;
                              });
        };
        return Output == other.Output && Error == other.Error && sameErrors(Errors, other.Errors) &&
               Run.Lines == other.Run.Lines && Run.Records == other.Run.Records &&
               Run.LeftOut == other.Run.LeftOut && Run.Stopped == other.Run.Stopped &&
               Run.Interrupted == other.Run.Interrupted &&
               Report.FailingFile == other.Report.FailingFile &&
               Report.Interrupted == other.Report.Interrupted &&
               Report.LastLine == other.Report.LastLine;
    }
};

// Google Test calls this when an EXPECT_EQ on two outcomes fails, so the message shows the counts
// and each error as [line:column message] instead of raw bytes.
void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "error '" << outcome.Error << "', lines " << outcome.Run.Lines << ", records "
         << outcome.Run.Records << ", left out " << outcome.Run.LeftOut << ", stopped "
         << outcome.Run.Stopped << ", interrupted " << outcome.Run.Interrupted << ", file "
         << static_cast<int>(outcome.Report.FailingFile) << ", last line "
         << outcome.Report.LastLine << ", " << outcome.Output.size() << " bytes written;";
    for (const TLineError& error : outcome.Errors) {
        *out << " [" << error.Line << ":" << error.Column << " " << error.Message << "]";
    }
}

// Small pieces split even short test inputs many times over. The default of 1000 records leaves
// pieceBytes as the limit that counts.
TConvertOptions Tiny(int threads, std::size_t pieceBytes, std::uint64_t pieceRecords = 1000) {
    TConvertOptions options;
    options.Threads = threads;
    options.PieceBytes = pieceBytes;
    options.PieceRecords = pieceRecords;
    return options;
}

class ConvertColumns : public testing::ScratchFolderTest {
protected:
    // Converts the file at inputPath with the table's row `index` into outputPath.
    Outcome Convert(const std::string& inputPath, const TColumnOptions& columns, int index,
                    const TConvertOptions& options, const std::string& outputPath = "") {
        // The default target sits in the scratch folder and is read back afterwards. A path given
        // by the caller is used as it is and never read.
        const std::string target = outputPath.empty() ? Path("out.txt") : outputPath;
        TTextFile input;
        input.AssignFile(inputPath);
        input.Reset();
        TTextFile output;
        output.AssignFile(target);
        // Both files are opened here, and the checks after the call expect ConvertColumnFile to
        // have closed both, whether it returned or threw.
        output.Rewrite();
        Outcome outcome;
        TColumnConversion conversion;
        conversion.Options = columns;
        // Each call builds a fresh TColumnConverter, held by value inside the returned lambda, so
        // no two workers share one. The checks require the worker number to lie in [0,
        // max(Threads, 1)); with one thread only worker 0 is allowed.
        conversion.MakeConverter = [&](int worker, const TColumnLayout& layout) {
            EXPECT_GE(worker, 0);
            EXPECT_LT(worker, std::max(options.Threads, 1));
            return TChunkConverter(
                [converter = TColumnConverter(layout, columns, MakeTableTransform(index))](
                    std::string_view text, std::int64_t firstLine, std::string& out,
                    std::vector<TLineError>& errors) {
                    return converter.ConvertChunk(text, firstLine, out, errors);
                });
        };
        // Errors are collected as they are reported, so operator== also compares the order in
        // which the one-thread and pipelined runs report them.
        conversion.Errors = [&](const TLineError& error) { outcome.Errors.push_back(error); };
        try {
            outcome.Run = ConvertColumnFile(input, output, conversion, options, outcome.Report);
        } catch (const std::exception& error) {
            outcome.Error = std::string(typeid(error).name()) + ": " + error.what();
        }
        EXPECT_FALSE(input.IsOpen());
        EXPECT_FALSE(output.IsOpen());
        // Only the default target is read back; a device such as /dev/full cannot be read for the
        // written bytes.
        if (outputPath.empty()) {
            outcome.Output = ReadBytes(target);
        }
        return outcome;
    }

    // The outcome on one thread, which the outcome through the pipeline must equal.
    Outcome ExpectSameOnThreads(const std::string& inputPath, const TColumnOptions& columns,
                                int index, const TConvertOptions& options,
                                const std::string& outputPath = "") {
        // The one-thread run is the reference and runs first. Its output is read back before the
        // pipelined run writes to the same target again.
        TConvertOptions single = options;
        single.Threads = 1;
        const Outcome expected = Convert(inputPath, columns, index, single, outputPath);
        // EXPECT_EQ uses operator== above and prints both sides with PrintTo when they differ.
        EXPECT_EQ(Convert(inputPath, columns, index, options, outputPath), expected);
        return expected;
    }
};

// A column file with a bit of everything the reading rules know: headers, comments, blank
// lines, a byte-order mark, quoted fields, decimal commas, degrees, minutes and seconds, every
// line end, and now and then a field that fails.
std::string RandomColumnText(std::mt19937& random, char delimiter, bool decimalComma) {
    // Latitudes in decimal, quoted, degree-sign and colon-separated forms, with and without a
    // hemisphere letter.
    static const std::vector<std::string> latitudes = {"-30.5",
                                                       "-23.55052",
                                                       "0",
                                                       "-9.50",
                                                       "\"-19\"",
                                                       "23\xC2\xB0"
                                                       "33'1.872\"S",
                                                       "S 1 0 0",
                                                       "27:00:00S",
                                                       "-1\xC2\xB0",
                                                       "89.99999999"};
    static const std::vector<std::string> longitudes = {"-51.25",
                                                        "-46.633309",
                                                        "-56",
                                                        "\"-40.40311\"",
                                                        "W 69 45 0",
                                                        "39:00:00w",
                                                        "-69\xC2\xB0"
                                                        "45'"};
    static const std::vector<std::string> heights = {"100", "760.0", "-85", "0", "2623.1"};
    // Candidates for a failing field, placed in the latitude, longitude or height column of a
    // line.
    static const std::vector<std::string> bad = {"abc", "23,5.1", "",       "95",
                                                 "1e3", "\"x",    "61:0:0", "-S 3"};
    // Values for the first and the extra fields: a plain id, a quoted delimiter, doubled quotes,
    // an empty field and non-ASCII bytes.
    static const std::vector<std::string> others = {"P1", "\"a, b\"", "\"q \"\"x\"\"\"", "",
                                                    "S\xC3\xA3o"};
    // CR LF and LF each appear twice in the pool, so they are picked twice as often as a lone CR.
    static const std::vector<std::string> ends = {"\r\n", "\r\n", "\n", "\n", "\r"};
    const auto pick = [&random](const std::vector<std::string>& from) {
        return from[random() % from.size()];
    };
    // With decimal commas, every '.' in a numeric sample becomes ',', so "-30.5" is written as
    // "-30,5". The caller only turns this on when the delimiter is not ','.
    const auto number = [&](std::string text) {
        if (decimalComma) {
            std::replace(text.begin(), text.end(), '.', ',');
        }
        return text;
    };
    const std::string d(1, delimiter);
    // One text in five starts with a byte-order mark.
    std::string text = random() % 5 == 0 ? "\xEF\xBB\xBF" : "";
    const int lines = static_cast<int>(random() % 40);
    for (int i = 0; i < lines; ++i) {
        // A roll of 0-3 gives a comment, 4-5 an empty line, 6-7 a line of two spaces, 8-10 a
        // header, and 11-99 a data line.
        const auto roll = random() % 100;
        std::string line;
        if (roll < 4) {
            line = "# nota" + d + " " + pick(others);
        } else if (roll < 8) {
            line = roll < 6 ? "" : "  ";
        } else if (roll < 11) {
            line = "id" + d + "lat" + d + "lon" + d + "h";
        } else {
            // One data line in 25 replaces its latitude, longitude or height with a bad sample.
            // The first field is never replaced.
            const bool fails = random() % 25 == 0;
            std::string fields[4] = {pick(others), number(pick(latitudes)),
                                     number(pick(longitudes)), number(pick(heights))};
            if (fails) {
                fields[1 + random() % 3] = pick(bad);
            }
            line = fields[0] + d + fields[1] + d + fields[2] + d + fields[3];
            // A quarter of the data lines gain a fifth field after the height.
            if (random() % 4 == 0) {
                line += d + pick(others);
            }
        }
        text += line + pick(ends);
    }
    // A third of the texts lose 0 to 2 trailing bytes, which can drop or halve the last line end
    // or cut into the last field. The empty check keeps the modulo away from zero.
    if (random() % 3 == 0 && !text.empty()) {
        text.resize(text.size() - random() % std::min<std::size_t>(text.size(), 3));
    }
    return text;
}

// Random files cut into pieces of every size down to a byte: whatever the cuts, the pipeline
// converts as the stream does on one thread.
TEST_F(ConvertColumns, RandomFilesConvertAsOnOneThread) {
    std::mt19937 random(20240612);
    const char delimiters[] = {',', ';', '\t', ' '};
    for (int round = 0; round < 300; ++round) {
        const char delimiter = delimiters[random() % 4];
        TColumnOptions columns;
        // Decimal commas are only used when ',' is not the delimiter, since a comma cannot be
        // both.
        columns.DecimalComma = delimiter != ',' && random() % 2 == 0;
        columns.KeepGoing = random() % 2 == 0;
        // In a third of the rounds the delimiter is named to match the text; otherwise the option
        // keeps its default.
        if (random() % 3 == 0) {
            columns.Delimiter = delimiter == ','    ? TDelimiter::Comma
                                : delimiter == ';'  ? TDelimiter::Semicolon
                                : delimiter == '\t' ? TDelimiter::Tab
                                                    : TDelimiter::Blanks;
        }
        if (random() % 4 == 0) {
            // In a quarter of the rounds an explicit selection is passed, with 4 or 0 as its third
            // value.
            columns.Columns = TColumnSelection{2, 3, random() % 2 == 0 ? 4 : 0};
        }
        if (random() % 5 == 0) {
            columns.HeaderLines = static_cast<int>(random() % 3);
        }
        if (random() % 4 == 0) {
            columns.SecondsDecimals = static_cast<int>(random() % 5);
        }
        const std::string text = RandomColumnText(random, delimiter, columns.DecimalComma);
        const std::string input = Write("in.txt", text);
        const int index = static_cast<int>(random() % 6);
        // Pieces of 1 to 64 bytes can fall inside a field, inside a quoted field or between a CR
        // and its LF. The run uses 2 to 4 threads and 1 to 6 records a piece.
        const std::size_t pieceBytes = 1 + random() % 64;
        const TConvertOptions options =
            Tiny(2 + static_cast<int>(random() % 3), pieceBytes, 1 + random() % 6);
        SCOPED_TRACE("round " + std::to_string(round) + ", pieces of " +
                     std::to_string(pieceBytes) + " bytes, keep going " +
                     std::to_string(columns.KeepGoing));
        ExpectSameOnThreads(input, columns, index, options);
        // Stops at the first failing round so a single cause does not repeat across 300 reports;
        // the scoped trace names the round.
        if (HasFailure()) {
            break;
        }
    }
}

// Input and Expected are file names resolved through GoldenPath; Index is the table row passed to
// MakeTableTransform.
struct GoldenCase {
    const char* Input;
    const char* Expected;
    int Index;
    TColumnOptions Options;
};

void PrintTo(const GoldenCase& golden, std::ostream* out) {
    *out << golden.Input << " -> " << golden.Expected;
}

// The seconds precision is left empty (nullopt) by most cases.
TColumnOptions GoldenOptions(bool decimalComma, int degreeDecimals, int metreDecimals,
                             std::optional<int> secondsDecimals) {
    TColumnOptions options;
    options.DecimalComma = decimalComma;
    options.DegreeDecimals = degreeDecimals;
    options.MetreDecimals = metreDecimals;
    options.SecondsDecimals = secondsDecimals;
    return options;
}

class ConvertColumnsGolden : public testing::ScratchFolderTest,
                             public ::testing::WithParamInterface<GoldenCase> {};

// The golden pairs (their outputs computed by tests/columns/make_golden.py from the reference
// vectors), on one thread and on three in pieces of a few bytes.
TEST_P(ConvertColumnsGolden, WritesExactlyTheExpectedBytes) {
    const GoldenCase& golden = GetParam();
    for (const int threads : {1, 3}) {
        SCOPED_TRACE(threads);
        TTextFile input;
        input.AssignFile(GoldenPath(golden.Input));
        input.Reset();
        TTextFile output;
        output.AssignFile(Path("out.txt"));
        output.Rewrite();
        TColumnConversion conversion;
        conversion.Options = golden.Options;
        // The worker number is unused here; each worker still gets its own converter.
        conversion.MakeConverter = [&](int, const TColumnLayout& layout) {
            return TChunkConverter([converter = TColumnConverter(layout, golden.Options,
                                                                 MakeTableTransform(golden.Index))](
                                       std::string_view text, std::int64_t firstLine,
                                       std::string& out, std::vector<TLineError>& errors) {
                return converter.ConvertChunk(text, firstLine, out, errors);
            });
        };
        // Golden inputs must convert without a single line error, so any reported error fails the
        // test.
        conversion.Errors = [](const TLineError& error) { ADD_FAILURE() << error.Message; };
        TConvertReport report;
        // Pieces of 5 bytes and 2 records cut almost every golden line on three threads; the
        // report is not checked.
        ConvertColumnFile(input, output, conversion, Tiny(threads, 5, 2), report);
        EXPECT_EQ(ReadBytes(Path("out.txt")), ReadBytes(GoldenPath(golden.Expected)));
    }
}

// The two columns_ids cases differ only in precision, 8 and 3 decimals against 9 and 4. The {} in
// the third case is an empty optional, the same as nullopt.
INSTANTIATE_TEST_SUITE_P(Files, ConvertColumnsGolden,
                         ::testing::Values(GoldenCase{"columns_br_export.csv",
                                                      "columns_br_export_2.csv", 2,
                                                      GoldenOptions(true, 8, 3, std::nullopt)},
                                           GoldenCase{"columns_ids.csv", "columns_ids_2.csv", 2,
                                                      GoldenOptions(false, 8, 3, std::nullopt)},
                                           GoldenCase{"columns_ids.csv", "columns_ids_2_d9.csv", 2,
                                                      GoldenOptions(false, 9, 4, {})},
                                           GoldenCase{"columns_dms.txt", "columns_dms_3.txt", 3,
                                                      GoldenOptions(false, 8, 3, 4)}));

std::string Times(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

// Lines too long to hold, before the data and among it, ended by every line end, whole in a
// piece or not: an error for that line, the same on threads as on one, never held whole.
TEST_F(ConvertColumns, LinesTooLongToHold) {
    // tooLong is one byte past MaxLineLength and must fail; longest is exactly MaxLineLength and
    // must pass.
    const std::string tooLong(MaxLineLength + 1, '7');
    const std::string longest(MaxLineLength, '#');
    struct Case {
        const char* Name;
        std::string Text;
        std::string Output;                     // with KeepGoing
        std::vector<std::int64_t> FailingLines; // with KeepGoing
    };
    // With DegreeDecimals 4 and table row 2, the record -30.5,-51.25 converts to lineA.
    const std::string recordA = "-30.5,-51.25\r\n";
    const std::string lineA = "-30.5005,-51.2505\r\n";
    // In the first case the lines are: the header (1), '#' plus tooLong (2), recordA (3), tooLong
    // ended by a CR (4), recordA (5), and tooLong with no end (6). A line that looks like a
    // comment still fails once it is too long, and the header is copied through.
    const std::vector<Case> cases = {
        {"in the preamble, then among the data",
         "lat,lon\n#" + tooLong + "\r\n" + recordA + tooLong + "\r" + recordA + tooLong,
         "lat,lon\n" + lineA + lineA,
         {2, 4, 6}},
        {"first line, ended by a CR LF",
         tooLong + "\r\n" + Times(recordA, 3),
         Times(lineA, 3),
         {1}},
        {"the longest line is no error",
         longest + "\r" + Times(recordA, 2) + longest + "\n",
         longest + "\r" + Times(lineA, 2) + longest + "\n",
         {}},
        // The input comes in blocks of 64 KiB: the CR ends one, its LF begins the next.
        {"its CR LF across two blocks",
         std::string(17 * 65536 - 1, '7') + "\r\n" + Times(recordA, 2),
         Times(lineA, 2),
         {1}},
        {"two in a row, LF",
         Times(recordA, 20) + tooLong + "\n" + tooLong + "\n" + recordA,
         Times(lineA, 21),
         {21, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string input = Write("in.txt", c.Text);
        TColumnOptions columns;
        columns.DegreeDecimals = 4;
        columns.KeepGoing = true;
        // With KeepGoing and pieces of 50 bytes and 3 records, every too-long line crosses many
        // piece boundaries and still yields one error.
        const Outcome kept = ExpectSameOnThreads(input, columns, 2, Tiny(3, 50, 3));
        EXPECT_EQ(kept.Output, c.Output);
        std::vector<std::int64_t> failing;
        for (const TLineError& error : kept.Errors) {
            failing.push_back(error.Line);
            // Each such error carries LineTooLongMessage at column 0, whichever line end closes
            // it.
            EXPECT_EQ(error.Message, LineTooLongMessage);
            EXPECT_EQ(error.Column, 0);
        }
        EXPECT_EQ(failing, c.FailingLines);
        // Without KeepGoing the run stops at the first too-long line, so exactly one error is
        // reported, and none when there is none. Pieces of 70000 bytes exceed one 64 KiB block.
        columns.KeepGoing = false;
        const Outcome stopped = ExpectSameOnThreads(input, columns, 2, Tiny(2, 70000, 5));
        EXPECT_EQ(stopped.Run.Stopped, !c.FailingLines.empty());
        EXPECT_EQ(stopped.Errors.size(), c.FailingLines.empty() ? 0u : 1u);
    }
}

// A full output and a bad line close to each other: whichever comes first on one thread is the
// error on threads too. /dev/full fails when the first 64 KiB block is written; a file limit
// of 100 000 bytes fails inside the second block. A bad line does not end the conversion with
// an exception: the output is closed as usual, and its last write fails then.
TEST_F(ConvertColumns, WriteErrorNearABadLine) {
    // SIGXFSZ is ignored so that a write beyond RLIMIT_FSIZE fails with an error instead of ending
    // the process; the old action is restored at the end.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction savedAction {};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &savedAction), 0);
    const std::string lineA = "-30.5005,-51.2505\r\n"; // 19 bytes
    TColumnOptions columns;
    columns.DegreeDecimals = 4;
    // The counts straddle each limit at 19 bytes a line: 3449 lines make 65531 bytes and 3450 make
    // 65550 (the first block); 5263 lines make 99997 bytes and 5264 make 100016 (the file limit).
    for (const int goodLines : {2000, 3449, 3450, 5263, 5264, 8000}) {
        SCOPED_TRACE(goodLines);
        // The good lines are followed by a bad line and then one more good line.
        const std::string input =
            Write("in.txt", Times("-30.5,-51.25\r\n", goodLines) + "-30,x\r\n-30,-51\r\n");
        const Outcome full = ExpectSameOnThreads(input, columns, 2, Tiny(2, 100), "/dev/full");
        const bool blockFilled = goodLines * lineA.size() >= 65536;
        // With /dev/full the failing side is always the output: either a full block fails first,
        // or the bad line is reported and the write when the output is closed fails.
        EXPECT_EQ(full.Report.FailingFile, TFileSide::Output);
        // 3449 lines, 65531 bytes, leave the block unfilled, so the bad line is reported first.
        // 3450 lines fill it, so the write fails before the bad line is reached.
        EXPECT_EQ(full.Errors.size(), blockFilled ? 0u : 1u);

        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit saved = limit;
        limit.rlim_cur = 100000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const Outcome limited = ExpectSameOnThreads(input, columns, 2, Tiny(3, 200));
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        // Only the first 100000 bytes reach the file; at 5263 lines or fewer, that is all of the
        // expected output.
        EXPECT_EQ(limited.Output, Times(lineA, goodLines).substr(0, 100000));
        // 5263 lines, 99997 bytes, stay within the limit and leave no failing side; 5264 lines,
        // 100016 bytes, go over it.
        const bool overLimit = goodLines * lineA.size() > 100000;
        EXPECT_EQ(limited.Report.FailingFile, overLimit ? TFileSide::Output : TFileSide::None);
        // A line error appears only when the output has not filled a second block, 131072 bytes,
        // before the bad line. 8000 lines, 152000 bytes, fail on the write first; 5264 lines
        // report the bad line, and then the final write fails.
        EXPECT_EQ(limited.Errors.size(), goodLines * lineA.size() >= 2 * 65536 ? 0u : 1u);
    }
    sigaction(SIGXFSZ, &savedAction, nullptr);
}

// A stop requested before the start converts nothing; one requested while the input is still
// coming ends between lines, every line before written, and says how many lines were dealt
// with.
TEST_F(ConvertColumns, StopEndsBetweenLines) {
    TColumnOptions columns;
    columns.DegreeDecimals = 4;
    std::atomic<int> stop{1};
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        TConvertOptions options = Tiny(threads, 10);
        options.Stop = &stop;
        const Outcome outcome = Convert(
            Write("in.txt", "lat,lon\r\n" + Times("-30.5,-51.25\r\n", 50)), columns, 2, options);
        EXPECT_EQ(outcome.Output, "");
        EXPECT_TRUE(outcome.Report.Interrupted);
        EXPECT_EQ(outcome.Report.LastLine, 0);
    }

    for (const int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        int pipe[2];
        // The read end of the pipe is reached through a /proc/self/fd symlink, so TTextFile opens
        // it by path while the feeder is still writing.
        ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
        const std::string fed = Path("fed");
        ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(pipe[0])).c_str(), fed.c_str()), 0);
        stop = 0;
        // The write end stays open until Convert returns, so the input never ends; the stop set
        // after the last write is the only way out of the conversion.
        std::thread feeder([&] {
            const std::string lines = "lat,lon\r\n" + Times("-30.5,-51.25\r\n", 3000);
            EXPECT_EQ(write(pipe[1], lines.data(), lines.size()),
                      static_cast<ssize_t>(lines.size()));
            stop = 1;
        });
        TConvertOptions options = Tiny(threads, 100);
        options.Stop = &stop;
        const Outcome outcome = Convert(fed, columns, 2, options);
        // Joined only after Convert returns, since the feeder's write can block until the
        // conversion has read enough from the pipe.
        feeder.join();
        close(pipe[0]);
        close(pipe[1]);
        std::filesystem::remove(fed);
        EXPECT_EQ(outcome.Error, "");
        EXPECT_TRUE(outcome.Report.Interrupted);
        const auto lines = std::count(outcome.Output.begin(), outcome.Output.end(), '\n');
        // The header line counts among the lines dealt with, so LastLine equals the number of
        // newlines written.
        EXPECT_EQ(outcome.Report.LastLine, lines);
        if (lines > 0) {
            // The output is the header copied through, followed by lines minus 1 converted
            // records, with nothing partial at the end.
            EXPECT_EQ(outcome.Output,
                      "lat,lon\r\n" + Times("-30.5005,-51.2505\r\n", static_cast<int>(lines) - 1));
        }
    }
}

} // namespace
} // namespace geodatum
