// A file converted between named systems for the window: the command's bytes, and an older
// output left as it was by a stop, a failing line or the input given as output.
#include "fileconv/systems_file_conversion.h"

#include "official/official_test_support.h"
#include "official_window/window_test_files.h"
#include "platform/safe_output.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <optional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace geodatum {
namespace {

using testing::ReadFile;
using testing::ScratchFolder;
using testing::WriteFile;

// Folder of the checked-in sample files that the byte-for-byte cases read as input.
const std::filesystem::path DataDir(GEODATUM_TEST_DATA_DIR);

// Builds the job every test starts from, SAD69 to SIRGAS2000 with the tree's paths; tests then
// change only the fields their case needs, so the defaults here must match the "--from SAD69 --to
// SIRGAS2000" given to the command.
TSystemsFileJob Job(const std::filesystem::path& input, const std::filesystem::path& output) {
    TSystemsFileJob job;
    job.Input = input.string();
    job.Output = output.string();
    job.Systems.From = "SAD69";
    job.Systems.To = "SIRGAS2000";
    job.Paths = testing::BuildTreePaths();
    return job;
}

// The files left in a folder, by name.
std::vector<std::string> FilesIn(const std::filesystem::path& folder) {
    // Sorted afterwards because directory_iterator gives no fixed order; the tests compare against
    // sorted name lists to prove that no temporary or backup file is left beside the output.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Each case: a file, the command's options, and the same options for the function.
TEST(ConvertSystemsFile, WritesTheCommandsBytes) {
    // Set must put into the job exactly what Arguments ask of the command; if the two drift apart,
    // the byte comparison of the two outputs fails.
    struct TCase {
        const char* File;
        const char* Arguments;
        void (*Set)(TSystemsFileJob&);
    };
    const TCase cases[] = {
        {"columns_br_export.csv", "--decimal-comma",
         [](TSystemsFileJob& job) { job.Columns.DecimalComma = true; }},
        {"columns_dms.txt", "--dms --decimals 3",
         [](TSystemsFileJob& job) { job.Columns.SecondsDecimals = 3; }},
        {"columns_ids.csv", "--decimals 5,2 --threads 3 --keep-going",
         [](TSystemsFileJob& job) {
             job.Columns.DegreeDecimals = 5;
             job.Columns.MetreDecimals = 2;
             job.Threads = 3;
             job.Columns.KeepGoing = true;
         }},
        {"columns_ids.csv", "--to EPSG:31983 --columns 2,3 --threads 1 --keep-going",
         [](TSystemsFileJob& job) {
             job.Systems.To = "EPSG:31983";
             job.Columns.KeepGoing = true;
             job.Columns.Columns = TColumnSelection{2, 3, 0};
             job.Threads = 1;
         }},
        {"columns_br_export.csv", "--decimal-comma --compare",
         [](TSystemsFileJob& job) {
             job.Columns.DecimalComma = true;
             job.Systems.Compare = true;
         }},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.File) + " " + c.Arguments);
        ScratchFolder folder;
        const std::filesystem::path input = DataDir / c.File;
        const std::filesystem::path byCommand = folder.Path() / "command.out";
        const std::filesystem::path byWindow = folder.Path() / "window.out";
        // The command runs first and writes command.out; its status is checked after the function
        // runs, because with --keep-going it may exit 1.
        const int status =
            testing::RunConvert("--from SAD69 --to SIRGAS2000 " + std::string(c.Arguments) + " " +
                                input.string() + " " + byCommand.string());
        TSystemsFileJob job = Job(input, byWindow);
        c.Set(job);
        const TSystemsFileSummary summary = ConvertSystemsFile(job);
        ASSERT_EQ(summary.Outcome, TJobOutcome::Converted) << summary.Problem;
        // The command exits 1 exactly when the function reports lines left out, and 0 when it
        // reports none.
        EXPECT_EQ(status, summary.LeftOut.empty() ? 0 : 1);
        EXPECT_EQ(ReadFile(byWindow), ReadFile(byCommand));
        EXPECT_FALSE(ReadFile(byWindow).empty());
        // Only the two outputs may remain in the scratch folder, so neither writer may leave a
        // partial or temporary file there.
        EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"command.out", "window.out"}));
    }
}

TEST(ConvertSystemsFile, SummarisesPointsOperationsAndLinesLeftOut) {
    ScratchFolder folder;
    const std::filesystem::path input = folder.Path() / "in.txt";
    // Line 2 in Brazil's east (the grid), line 4 in Acre (west of the grid: the parameters),
    // line 3 a bad field, line 5 in Angola.
    WriteFile(input, "lat lon\n-23.55 -46.63\n-23.55 x\n-9.97 -67.81\n-8.8 13.2\n");
    TSystemsFileJob job = Job(input, folder.Path() / "out.txt");
    job.Columns.KeepGoing = true;
    const TSystemsFileSummary summary = ConvertSystemsFile(job);
    ASSERT_EQ(summary.Outcome, TJobOutcome::Converted) << summary.Problem;
    // Records counts the four data lines; the header line is not a record.
    EXPECT_EQ(summary.Records, 4);
    EXPECT_EQ(summary.Converted, 2);
    ASSERT_EQ(summary.LeftOut.size(), 2u);
    EXPECT_EQ(summary.LeftOut[0].Line, 3);
    EXPECT_EQ(summary.LeftOut[0].Column, 2);
    EXPECT_EQ(summary.LeftOut[0].Message, "Invalid numeric input: 'x'");
    EXPECT_EQ(summary.LeftOut[1].Line, 5);
    // Column 0 here, against column 2 for the bad field: a point that no operation covers has no
    // single field to blame.
    EXPECT_EQ(summary.LeftOut[1].Column, 0);
    EXPECT_EQ(summary.LeftOut[1].Message,
              "no operation from SAD69 to SIRGAS2000 covers the point latitude -8.8, longitude "
              "13.2");
    const std::string report = EnglishLines(summary.Report);
    // Each of the two operations converted one point, so the report names both and shows a count
    // of "1 point".
    EXPECT_NE(report.find("1 point"), std::string::npos) << report;
    EXPECT_NE(report.find("SAD69 to SIRGAS 2000 (2)"), std::string::npos);
    EXPECT_NE(report.find("SAD69 to SIRGAS 2000 (1)"), std::string::npos);
    // cs2cs's -23.5504466981 -46.6304568582 for line 2 (tests/data/official_golden.txt), at 8
    // decimals; the lines left out are not written.
    const std::string written = ReadFile(folder.Path() / "out.txt");
    EXPECT_TRUE(written.starts_with("lat lon\n-23.55044670 -46.63045686\n-9.970")) << written;
    // Three line ends: the header and the two converted lines, since the lines left out are not
    // written.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 3);
}

// What stops a conversion leaves the older output as it was and no file beside it.
TEST(ConvertSystemsFile, AStopOrAFailingLineLeavesTheOlderOutput) {
    const std::string older = "older output\n";
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop ? "stopped" : "failing line");
        ScratchFolder folder;
        const std::filesystem::path input = folder.Path() / "in.txt";
        const std::filesystem::path output = folder.Path() / "out.txt";
        WriteFile(input, "-23.55 -46.63\n-23.55 -46.63\n95 -46\n-23.55 -46.63\n");
        WriteFile(output, older);
        TSystemsFileJob job = Job(input, output);
        // The stop flag is set before the call, so the stopped case never gets through the whole
        // file; in both cases the earlier lines must not reach the output.
        const std::atomic<int> stopRequest{stop ? 1 : 0};
        job.Stop = &stopRequest;
        const TSystemsFileSummary summary = ConvertSystemsFile(job);
        if (stop) {
            EXPECT_EQ(summary.Outcome, TJobOutcome::Stopped);
        } else {
            EXPECT_EQ(summary.Outcome, TJobOutcome::Failed);
            EXPECT_EQ(summary.Problem, "line 3, column 1: latitude out of range: 95");
        }
        // The older output survives byte for byte, which shows that the converted lines never
        // replace it before the job succeeds.
        EXPECT_EQ(ReadFile(output), older);
        EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"in.txt", "out.txt"}));
    }
}

TEST(ConvertSystemsFile, AnOutputLinkStaysALinkToTheConvertedFile) {
    ScratchFolder folder;
    const std::filesystem::path input = folder.Path() / "in.txt";
    WriteFile(input, "-23.55 -46.63\n");
    WriteFile(folder.Path() / "real.txt", "older output\n");
    // The link target is relative, so it resolves to real.txt inside the scratch folder.
    std::filesystem::create_symlink("real.txt", folder.Path() / "link.txt");
    const TSystemsFileSummary summary = ConvertSystemsFile(Job(input, folder.Path() / "link.txt"));
    ASSERT_EQ(summary.Outcome, TJobOutcome::Converted) << summary.Problem;
    // The output is written through the link and does not replace it, so the link still exists and
    // real.txt gets the converted points.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "link.txt"));
    // cs2cs's -23.5504466981 -46.6304568582 (tests/data/official_golden.txt) at 8 decimals.
    EXPECT_EQ(ReadFile(folder.Path() / "real.txt"), "-23.55044670 -46.63045686\n");
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"in.txt", "link.txt", "real.txt"}));
}

// The converted file keeps the older output's mode; while another writer is moving its own file
// over the output, the conversion fails and leaves the older output and nothing beside it.
TEST(ConvertSystemsFile, KeepsTheOlderModeAndGivesWayToAnotherWriter) {
    ScratchFolder folder;
    const std::filesystem::path input = folder.Path() / "in.txt";
    const std::filesystem::path output = folder.Path() / "out.txt";
    WriteFile(input, "-23.55 -46.63\n");
    WriteFile(output, "older output\n");
    // A mode other than the default, so the check below can tell a kept mode from a freshly
    // created file's mode.
    ASSERT_EQ(::chmod(output.c_str(), 0640), 0);
    TSystemsFileSummary summary = ConvertSystemsFile(Job(input, output));
    ASSERT_EQ(summary.Outcome, TJobOutcome::Converted) << summary.Problem;
    EXPECT_EQ(ReadFile(output), "-23.55044670 -46.63045686\n");
    struct stat info {};
    ASSERT_EQ(::stat(output.c_str(), &info), 0);
    // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the file-type
    // bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);

    // A second conversion of the same output reaches its commit while the first holds the lock;
    // the first is then made to fail (through the hook), so the older output is all that is left.
    WriteFile(output, "older output\n");
    std::optional<TSystemsFileSummary> second;
    bool raced = false;
    // SetCommitHook returns the hook it replaces; that hook is restored before any ASSERT, so a
    // failed assertion cannot leave this hook installed for later tests.
    const TCommitHook previous =
        TSafeOutput::SetCommitHook([&](TCommitPoint point, const std::string&) {
            // The raced flag lets the hook act only once, so the second conversion started inside
            // the hook cannot start yet another if it passes the Locked point itself.
            if (point == TCommitPoint::Locked && !raced) {
                raced = true;
                second = ConvertSystemsFile(Job(input, output));
                // The thrown error makes the first conversion fail while it holds the lock; its
                // Problem becomes the output path followed by this text, as the check below
                // expects.
                throw ESafeOutputError(output.string(), EIO, "the other writer stops here");
            }
        });
    const TSystemsFileSummary first = ConvertSystemsFile(Job(input, output));
    TSafeOutput::SetCommitHook(previous);
    EXPECT_EQ(first.Problem, output.string() + ": the other writer stops here");
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->Outcome, TJobOutcome::Failed);
    // The second conversion finds the lock held and gives way rather than waiting or overwriting.
    EXPECT_EQ(second->Problem, output.string() + ": it is being written by another process");
    EXPECT_EQ(ReadFile(output), "older output\n");
    EXPECT_EQ(FilesIn(folder.Path()), (std::vector<std::string>{"in.txt", "out.txt"}));
}

TEST(ConvertSystemsFile, RefusesTheInputAsOutputUnderAnyName) {
    ScratchFolder folder;
    const std::filesystem::path input = folder.Path() / "in.txt";
    const std::string points = "-23.55 -46.63\n";
    WriteFile(input, points);
    // A hard link gives the input a second name for the same file, so comparing path text alone
    // would not find the clash.
    std::filesystem::create_hard_link(input, folder.Path() / "link.txt");
    for (const std::filesystem::path& output :
         {input, folder.Path() / "link.txt", folder.Path() / "." / "in.txt"}) {
        SCOPED_TRACE(output.string());
        const TSystemsFileSummary summary = ConvertSystemsFile(Job(input, output));
        EXPECT_EQ(summary.Outcome, TJobOutcome::Failed);
        EXPECT_EQ(summary.Problem, "the output is the input file");
        // The input keeps its points after each refusal, so the job is refused before the output
        // is opened for writing.
        EXPECT_EQ(ReadFile(input), points);
    }
}

} // namespace
} // namespace geodatum

namespace geodatum {
namespace {

// The command prints each warning as "geodatum-convert: warning: line L, column C: MESSAGE".
TEST(ConvertSystemsFile, GivesTheCommandsWarnings) {
    ScratchFolder folder;
    const std::filesystem::path input = folder.Path() / "in.txt";
    WriteFile(input, "lat lon cota\n-23.55 -46.63 760\n");
    const TSystemsFileSummary summary = ConvertSystemsFile(Job(input, folder.Path() / "out.txt"));
    ASSERT_EQ(summary.Outcome, TJobOutcome::Converted) << summary.Problem;
    ASSERT_EQ(summary.Warnings.size(), 1u);
    EXPECT_EQ(summary.Warnings[0].Line, 1);
    EXPECT_EQ(summary.Warnings[0].Column, 3);

    const std::filesystem::path messages = folder.Path() / "messages.txt";
    // Unlike RunConvert, this call has no -q and sends stderr to a file, so the command's warning
    // text can be compared.
    const std::string command =
        std::string(GEODATUM_CONVERT_PATH) + " --from SAD69 --to SIRGAS2000 " + input.string() +
        " " + (folder.Path() / "command.txt").string() + " 2>" + messages.string();
    ASSERT_EQ(std::system(command.c_str()), 0);
    // The command's text must be the fixed prefix and position followed by the summary's message
    // through EnglishText, so the window and the command show the same warning.
    EXPECT_EQ(ReadFile(messages), "geodatum-convert: warning: line 1, column 3: " +
                                      EnglishText(summary.Warnings[0].Message) + "\n");
}

} // namespace
} // namespace geodatum
