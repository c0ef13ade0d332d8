// The conversion on several threads against the loop on one: the same output bytes, the same
// first error with its message, line and file, the same report, whatever the pieces the input is
// cut into; and the cases that make cutting hard, with their expected lines.
#include "fileconv/convert_file.h"

#include "fileconv/test_files.h"
#include "platform/float_errors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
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

using testing::ReadBytes;

// Everything a conversion shows: what it wrote, its error and its report.
struct Outcome {
    std::string Output;
    std::string Error; // the error's type and message, empty when none
    TConvertReport Report;

    bool operator==(const Outcome& other) const {
        return Output == other.Output && Error == other.Error &&
               Report.FailingLine == other.Report.FailingLine &&
               Report.FailingFile == other.Report.FailingFile &&
               Report.Interrupted == other.Report.Interrupted &&
               Report.LastLine == other.Report.LastLine &&
               Report.SpanningRecordLine == other.Report.SpanningRecordLine &&
               Report.SpanningRecordEndLine == other.Report.SpanningRecordEndLine;
    }
};

void PrintTo(const Outcome& outcome, std::ostream* out) {
    *out << "error '" << outcome.Error << "', line " << outcome.Report.FailingLine << ", file "
         << static_cast<int>(outcome.Report.FailingFile) << ", interrupted "
         << outcome.Report.Interrupted << ", last line " << outcome.Report.LastLine
         << ", record over lines " << outcome.Report.SpanningRecordLine << " to "
         << outcome.Report.SpanningRecordEndLine << ", " << outcome.Output.size()
         << " bytes written";
}

class ConversionPipeline : public testing::ScratchFolderTest {
protected:
    // Converts the file at inputPath into outputPath as the file choice opens them.
    Outcome Convert(const std::string& inputPath, int index, const TConvertOptions& options,
                    const std::string& outputPath = "") {
        const std::string target = outputPath.empty() ? Path("out.txt") : outputPath;
        TTextFile input;
        input.AssignFile(inputPath);
        input.Reset();
        TTextFile output;
        output.AssignFile(target);
        output.Rewrite();
        Outcome outcome;
        try {
            ConvertFile(
                input, output, [index] { return index; }, options, outcome.Report);
        } catch (const std::exception& error) {
            outcome.Error = std::string(typeid(error).name()) + ": " + error.what();
        }
        EXPECT_FALSE(input.IsOpen());
        EXPECT_FALSE(output.IsOpen());
        if (outputPath.empty()) {
            outcome.Output = ReadBytes(target);
        }
        return outcome;
    }

    // The outcome on one thread, which the outcome on threads must equal.
    Outcome ExpectSameOnThreads(const std::string& inputPath, int index, TConvertOptions options,
                                const std::string& outputPath = "") {
        TConvertOptions single = options;
        single.Threads = 1;
        const Outcome expected = Convert(inputPath, index, single, outputPath);
        EXPECT_EQ(Convert(inputPath, index, options, outputPath), expected);
        return expected;
    }
};

TConvertOptions Tiny(int threads, std::size_t pieceBytes, std::uint64_t pieceRecords = 1000,
                     std::size_t streamAfter = 0) {
    TConvertOptions options;
    options.Threads = threads;
    options.PieceBytes = pieceBytes;
    options.PieceRecords = pieceRecords;
    options.StreamAfter = streamAfter;
    return options;
}

// A text of the coordinate-file kind with everything the reading rules know, mostly good
// records, now and then something that stops the conversion.
std::string RandomText(std::mt19937& random, int tokens) {
    static const std::vector<std::string> good = {
        "-30.5",  "-51.25",   "100",       "0",
        "1e3",    ".5",       "5.",        "-0",
        "+12.25", "1E-3",     "-23.55052", "-46.633309",
        "760.0",  "89.99999", "-179.5",    "123456789.123456789"};
    static const std::vector<std::string> bad = {"1,5",    "abc",  "\xB0", std::string(65, '1'),
                                                 "1e4933", "1e21", "+",    "1e"};
    static const std::vector<std::string> separators = {" ",    " ",        " ",    " ",     "  ",
                                                        "\t",   "\r\n",     "\r\n", "\n",    "\r",
                                                        "\n\r", "\r\n\r\n", "\x01", " \r\n "};
    std::string text;
    for (int i = 0; i < tokens; ++i) {
        const auto roll = random() % 1000;
        if (roll < 3) {
            text += bad[random() % bad.size()];
        } else if (roll < 5) {
            text += '\x1A';
        } else {
            text += good[random() % good.size()];
        }
        // Mostly three numbers a line.
        text +=
            (i % 3 == 2 && random() % 4 != 0) ? "\r\n" : separators[random() % separators.size()];
    }
    if (random() % 3 == 0) {
        text.resize(text.size() - random() % std::min<std::size_t>(text.size(), 4));
    }
    return text;
}

// Random texts cut into pieces of every size down to a byte: every cut the pipeline makes must
// leave the conversion as it is on one thread.
TEST_F(ConversionPipeline, RandomTextsConvertAsOnOneThread) {
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        const std::string text = RandomText(random, static_cast<int>(random() % 120));
        const std::string input = Write("in.txt", text);
        const int index = static_cast<int>(random() % 8) - 1; // -1 and 6 convert nothing
        const std::size_t pieceBytes = 1 + random() % 64;
        const TConvertOptions options =
            Tiny(2 + static_cast<int>(random() % 3), pieceBytes, 1 + random() % 6,
                 random() % 2 == 0 ? 0 : pieceBytes + 1 + random() % 100);
        SCOPED_TRACE("round " + std::to_string(round) + ", index " + std::to_string(index) +
                     ", pieces of " + std::to_string(pieceBytes) + " bytes");
        ExpectSameOnThreads(input, index, options);
        if (HasFailure()) {
            break;
        }
    }
}

// Inputs longer than the default pieces, with an error near the end or none.
TEST_F(ConversionPipeline, LongInputsConvertAsOnOneThread) {
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 60000; ++i) {
        text += std::to_string(-90.0 + static_cast<double>(random() % 18000) / 100.0) + " " +
                std::to_string(-180.0 + static_cast<double>(random() % 36000) / 100.0) + " " +
                std::to_string(random() % 5000) + (i % 7 == 0 ? "\n" : "\r\n");
    }
    for (const std::string& tail : {std::string(), std::string("1 2 x\r\n3 4 5\r\n")}) {
        SCOPED_TRACE(tail);
        const std::string input = Write("in.txt", text + tail);
        TConvertOptions options;
        options.Threads = 3;
        const Outcome outcome = ExpectSameOnThreads(input, 4, options);
        EXPECT_EQ(std::count(outcome.Output.begin(), outcome.Output.end(), '\n'), 60000);
    }
}

const std::string RecordA = "-30.5 -51.25 100\r\n";
const std::string LineA = "-30.5005 -51.2505 103.397\r\n";
const std::string LineB = "-30.0005 -51.0005 2.725\r\n";

std::string Times(std::string_view text, int count) {
    std::string repeated;
    for (int i = 0; i < count; ++i) {
        repeated += text;
    }
    return repeated;
}

// The cases that make cutting hard, each with the lines it must give.
TEST_F(ConversionPipeline, HardCutsGiveTheExpectedLines) {
    struct Case {
        const char* Name;
        std::string Text;
        TConvertOptions Options;
        std::string Output;
        std::string Error; // the message, empty when none
        std::int64_t FailingLine;
        // The first record read whole over more than one line: its first and last lines.
        std::pair<std::int64_t, std::int64_t> Spanning = {0, 0};
    };
    const std::string longGap = "-30" + std::string(300, ' ') + "\r\n-51" + std::string(300, '\t');
    const std::vector<Case> cases = {
        {"records spanning lines, pieces of a byte",
         Times("-30.5\r\n-51.25\r\n100\r\n", 50),
         Tiny(2, 1, 1),
         Times(LineA, 50),
         "",
         0,
         {1, 3}},
        {"Ctrl-Z ends the input", Times(RecordA, 30) + "\x1A-30 -51 0\r\n", Tiny(2, 7, 2),
         Times(LineA, 30), "", 0},
        {"a record cut short at the end", Times(RecordA, 30) + "-30 -51", Tiny(3, 5),
         Times(LineA, 30), "Read beyond end of file", 31},
        // Only a record read whole counts as spanning lines; the first one is noted.
        {"records spanning lines after a cut and before an error",
         Times(RecordA, 30) + "-30 -51\r\n\r\n0\r\n-30.5\r\n-51.25 100\r\n-30\r\n-51\r\nx\r\n",
         Tiny(3, 5),
         Times(LineA, 30) + LineB + LineA,
         "Invalid numeric input",
         38,
         {31, 33}},
        {"a record cut short by Ctrl-Z", Times(RecordA, 30) + "-30\r\n-51\x1A 0\r\n", Tiny(3, 5),
         Times(LineA, 30), "Read beyond end of file", 31},
        {"a bad number on the third line of its record",
         Times(RecordA, 30) + "-30\r\n-51\r\n0,5\r\n" + Times(RecordA, 30), Tiny(2, 3),
         Times(LineA, 30), "Invalid numeric input", 33},
        // Longer than a piece without a boundary: the rest streams, line numbers go on.
        {"a record spread over a long gap",
         RecordA + longGap + "0\r\n" + Times(RecordA, 20),
         Tiny(2, 8, 1000, 64),
         LineA + LineB + Times(LineA, 20),
         "",
         0,
         {2, 3}},
        {"a long rest of the line",
         Times(RecordA, 5) + "-30 -51 0" + Times(" 9", 400) + "\r\n" + Times(RecordA, 5) + "x",
         Tiny(2, 8, 1000, 64), Times(LineA, 5) + LineB + Times(LineA, 5), "Invalid numeric input",
         12},
        {"a long run of blank lines", RecordA + Times("\r\n", 5000) + RecordA,
         Tiny(2, 16, 1000, 64), Times(LineA, 2), "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string input = Write("in.txt", c.Text);
        const Outcome outcome = ExpectSameOnThreads(input, 2, c.Options);
        EXPECT_EQ(outcome.Output, c.Output);
        if (c.Error.empty()) {
            EXPECT_EQ(outcome.Error, "");
        } else {
            EXPECT_TRUE(outcome.Error.ends_with(": " + c.Error)) << outcome.Error;
        }
        EXPECT_EQ(outcome.Report.FailingLine, c.FailingLine);
        EXPECT_EQ(outcome.Report.SpanningRecordLine, c.Spanning.first);
        EXPECT_EQ(outcome.Report.SpanningRecordEndLine, c.Spanning.second);
    }
}

// A full output and a bad record close to each other: whichever comes first in the one-thread
// loop is the error, on threads too. /dev/full fails when the first 64 KiB block is written; a
// file limit of 100 000 bytes fails inside the second block, after writing its first part.
TEST_F(ConversionPipeline, WriteErrorNearABadRecord) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    struct sigaction savedAction {};
    ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &savedAction), 0);
    const std::size_t lineSize = LineA.size(); // 27 bytes
    for (const int goodRecords : {2000, 2427, 2428, 2500, 3703, 3704, 4854, 4855, 6000}) {
        SCOPED_TRACE(goodRecords);
        const std::string input = Write("in.txt", Times(RecordA, goodRecords) + "-30 x 0\r\n");
        const Outcome full = ExpectSameOnThreads(input, 2, Tiny(2, 100), "/dev/full");
        const bool blockFilled = goodRecords * lineSize >= 65536;
        EXPECT_EQ(full.Report.FailingFile, blockFilled ? TFileSide::Output : TFileSide::None);

        rlimit limit{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
        const rlimit saved = limit;
        limit.rlim_cur = 100000;
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
        const Outcome limited = ExpectSameOnThreads(input, 2, Tiny(3, 200));
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
        const std::string expected = Times(LineA, goodRecords);
        EXPECT_EQ(limited.Output, expected.substr(0, 100000));
        const bool secondBlockFilled = goodRecords * lineSize >= 2 * 65536;
        EXPECT_EQ(limited.Report.FailingFile,
                  secondBlockFilled ? TFileSide::Output : TFileSide::None);
    }
    sigaction(SIGXFSZ, &savedAction, nullptr);
}

// A stop requested before the start converts nothing; one requested while the input is still
// coming ends at a record boundary with every earlier line written.
TEST_F(ConversionPipeline, StopEndsAtARecordBoundary) {
    std::atomic<int> stop{1};
    for (const int threads : {1, 2}) {
        SCOPED_TRACE(threads);
        TConvertOptions options = Tiny(threads, 10);
        options.Stop = &stop;
        const Outcome outcome = Convert(Write("in.txt", Times(RecordA, 50)), 2, options);
        EXPECT_EQ(outcome.Output, "");
        EXPECT_EQ(outcome.Error, "");
        EXPECT_TRUE(outcome.Report.Interrupted);
        EXPECT_EQ(outcome.Report.LastLine, 0);
    }

    for (const int threads : {1, 2, 3}) {
        SCOPED_TRACE(threads);
        int pipe[2];
        ASSERT_EQ(pipe2(pipe, O_CLOEXEC), 0);
        const std::string fed = Path("fed");
        ASSERT_EQ(symlink(("/proc/self/fd/" + std::to_string(pipe[0])).c_str(), fed.c_str()), 0);
        stop = 0;
        std::thread feeder([&] {
            const std::string records = Times("-30.5\r\n-51.25 100\r\n", 3000);
            EXPECT_EQ(write(pipe[1], records.data(), records.size()),
                      static_cast<ssize_t>(records.size()));
            stop = 1;
        });
        TConvertOptions options = Tiny(threads, 100);
        options.Stop = &stop;
        const Outcome outcome = Convert(fed, 2, options);
        feeder.join();
        close(pipe[0]);
        close(pipe[1]);
        std::filesystem::remove(fed);
        EXPECT_EQ(outcome.Error, "");
        EXPECT_TRUE(outcome.Report.Interrupted);
        const auto lines = std::count(outcome.Output.begin(), outcome.Output.end(), '\n');
        EXPECT_EQ(outcome.Output, Times(LineA, static_cast<int>(lines)));
        EXPECT_EQ(outcome.Report.LastLine, 2 * lines);
    }
}

} // namespace
} // namespace geodatum
