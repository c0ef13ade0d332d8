// The official window's texts without a display: a point's lines and the line to copy against
// the command's own line for the same point, and the summaries of file jobs word for word as the
// window shows them.
#include "official_text/answer_text.h"
#include "official_text/job_summary.h"

#include "official/official_test_support.h"
#include "official_window/window_test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <new>

namespace geodatum {
namespace {

using namespace std::chrono_literals;
using testing::BuildTreePaths;

// Arg fills every placeholder in one pass, so "%2" inside the first argument stays as text in "b
// before a%2". A placeholder with no argument ("%3") and a lone "%" are kept unchanged.
TEST(OfficialText, ArgumentsAreReplacedInOnePassInTheTranslationsOrder) {
    EXPECT_EQ(Arg("%2 before %1", {"a%2", "b"}), "b before a%2");
    EXPECT_EQ(Arg("100% of %1, %3 kept", {"x"}), "100% of x, %3 kept");
    // Translate puts the count 3 in place of both %n and %Ln.
    EXPECT_EQ(TPlainWords().Translate("", "%n line(s) left out, %Ln in all", 3),
              "3 line(s) left out, 3 in all");
    // A negative count leaves "%n" unfilled.
    EXPECT_EQ(TPlainWords().Translate("", "%n stays", -1), "%n stays");
}

// The digits are those of geodatum-convert on a file holding the same point, e.g.
// printf '%s\n' '-23.55 -46.63' > in.txt; geodatum-convert --from SAD69 --to SIRGAS2000 in.txt
// out.txt; tests/official_window/official_window_test.cpp compares the window with it the same
// way. The accuracy is proj.db's for EPSG:5528 (sqlite3 proj.db "select accuracy from
// grid_transformation where code = '5528'": 1.0).
TEST(OfficialText, APointsLinesAndItsLineToCopy) {
    // One answerer, built from the build tree's paths for SAD69 to SIRGAS2000, serves every case
    // below.
    TPointAnswerer answerer(BuildTreePaths(), "SAD69", "SIRGAS2000");
    // Each case gives the typed point, the decimals asked for, and the lines expected back.
    const struct {
        const char* Typed;
        int Decimals;
        const char* First;
        const char* Second;
        const char* Dms;
        const char* CopyLine;
    } cases[] = {
        {"-23.55 -46.63", 8, "-23.55044670", "-46.63045686", "23°33'01.6081\"S 46°37'49.6447\"W",
         "-23.55044670 -46.63045686"},
        {"-23,55; -46,63", 8, "-23.55044670", "-46.63045686", "23°33'01.6081\"S 46°37'49.6447\"W",
         "-23,55044670;-46,63045686"},
        {"-23.55, -46.63", 3, "-23.550", "-46.630", "23°33'01.6081\"S 46°37'49.6447\"W",
         "-23.550,-46.630"},
        // Degrees and minutes typed: decimal degrees written, as the command writes them; the
        // seconds are those of its digits (0.63379024 * 60 = 38.0274144', 0.0274144 * 60 =
        // 1.6449").
        {"23°33'S 46°38'W", 8, "-23.55044669", "-46.63379024", "23°33'01.6081\"S 46°38'01.6449\"W",
         "-23.55044669 -46.63379024"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        // The typed text is read in degrees. The answer is only sought once the reading is valid,
        // and Problem explains a failed read.
        const TPointText typed = ReadPointText(c.Typed, TCoordinateUnit::Degrees);
        ASSERT_TRUE(typed.Valid) << typed.Problem;
        const TPointAnswer answer = answerer.Answer(typed.First, typed.Second);
        ASSERT_TRUE(answer.Converted) << answer.Refusal;
        // The copy line follows the typed separator and decimal mark. "-23,55; -46,63" gives
        // "-23,55044670;-46,63045686" with no space. "-23.55, -46.63" at 3 decimals gives
        // "-23.550,-46.630".
        const TPointLines lines = PointLines(answerer, answer, typed, c.Decimals, TPlainWords());
        EXPECT_EQ(lines.First, c.First);
        EXPECT_EQ(lines.Second, c.Second);
        // The DMS line does not follow Decimals: the 3-decimal case still shows seconds to four
        // places.
        EXPECT_EQ(lines.Dms, c.Dms);
        EXPECT_EQ(lines.Operation, "SAD69 to SIRGAS 2000, IBGE grid (accuracy 1 m)");
        EXPECT_EQ(lines.OperationCode, "DERIVED_FROM(EPSG):5528 — SAD69 to SIRGAS 2000 (2)");
        EXPECT_EQ(lines.Accuracy, "1 m");
        // Only the Legacy line's opening words are checked, not its distance.
        EXPECT_TRUE(
            lines.Legacy.starts_with("Difference from the legacy method (abridged Molodensky): "))
            << lines.Legacy;
        EXPECT_EQ(lines.Note, "");
        EXPECT_EQ(lines.CopyLine, c.CopyLine);
    }
}

TEST(OfficialText, AColumnJobsSummary) {
    TSystemsFileSummary converted;
    converted.Outcome = TJobOutcome::Converted;
    converted.Records = 5;
    converted.Converted = 4;
    converted.LeftOut = {{3, 2, {TMessageCode::InvalidNumber, {"x"}}}, {4, 0, "one value"}};
    converted.Warnings = {{1, 3, "a column named like a height is not read"}};
    // PointsByOperationChosen takes the count, code, name and accuracy. PointsNorthWestOfLine is
    // indented under it as "1 of them".
    converted.Report = {{TMessageCode::PointsByOperationChosen,
                         {"4", "DERIVED_FROM(EPSG):5528", "SAD69 to SIRGAS 2000 (2)", "1 m"}},
                        {TMessageCode::PointsNorthWestOfLine, {"1", "53", "14"}}};
    // 1500 ms is shown with two decimals as "1.50 s".
    converted.Elapsed = 1500ms;
    // The order is headline, operations used, the left-out count and lines, then each warning
    // prefixed "warning:".
    EXPECT_EQ(SummarizeColumnJob(converted, "out.txt", TPlainWords()).Text,
              "4 of 5 points converted into out.txt in 1.50 s.\n"
              "Operations used:\n"
              "4 point(s) by DERIVED_FROM(EPSG):5528 (SAD69 to SIRGAS 2000 (2)), accuracy 1 m\n"
              "  1 of them north-west of the line through 53° W, 14° S: outside the area the "
              "operation describes, accuracy not stated there\n"
              "2 line(s) left out:\n"
              "line 3, column 2: Invalid number: 'x'\n"
              "line 4: one value\n"
              "warning: line 1: a column named like a height is not read");
    EXPECT_EQ(SummarizeColumnJob(converted, "out.txt", TPlainWords()).Outcome,
              TFileJobOutcome::Converted);

    // A stopped job has no headline or operations report, but it still lists the lines left out.
    TSystemsFileSummary stopped = converted;
    stopped.Outcome = TJobOutcome::Stopped;
    stopped.Warnings.clear();
    const TFileJobSummary stoppedText = SummarizeColumnJob(stopped, "out.txt", TPlainWords());
    EXPECT_EQ(stoppedText.Outcome, TFileJobOutcome::Stopped);
    EXPECT_EQ(stoppedText.Text, "Cancelled: out.txt was left as it was.\n"
                                "2 line(s) left out:\n"
                                "line 3, column 2: Invalid number: 'x'\n"
                                "line 4: one value");

    // A failure says why; the lines left out are the reason already.
    TSystemsFileSummary failed = converted;
    // Problem is written after "The conversion failed:". Neither the report nor the left-out lines
    // follow it.
    failed.Outcome = TJobOutcome::Failed;
    failed.Problem = "line 3, column 2: Invalid numeric input: 'x'";
    failed.Warnings.clear();
    const TFileJobSummary failedText = SummarizeColumnJob(failed, "out.txt", TPlainWords());
    EXPECT_EQ(failedText.Outcome, TFileJobOutcome::Failed);
    EXPECT_EQ(failedText.Text,
              "The conversion failed: line 3, column 2: Invalid numeric input: 'x'\n"
              "out.txt was left as it was.");
}

TEST(OfficialText, ALayerJobsSummaryAndAJobThatThrew) {
    TLayerJobSummary converted;
    converted.Outcome = TLayerOutcome::Converted;
    // No converted count is set, yet the headline reads "2 of 3": three features less the one left
    // out.
    converted.Features = 3;
    converted.LeftOut = {"parcels, feature 7: no operation converts (-80, 10)"};
    // The report's trailing blank line does not reach the text, and 250 ms shows as "0.25 s".
    converted.Report = "parcels:\n  SAD69 to SIRGAS 2000 (2): 12 vertices\n\n";
    converted.Elapsed = 250ms;
    EXPECT_EQ(SummarizeLayerJob(converted, "out.gpkg", TPlainWords()).Text,
              "2 of 3 features converted into out.gpkg in 0.25 s.\n"
              "Vertices by layer and operation:\n"
              "parcels:\n  SAD69 to SIRGAS 2000 (2): 12 vertices\n"
              "1 feature(s) left out:\n"
              "parcels, feature 7: no operation converts (-80, 10)");
    // Unlike a stopped column job, a stopped layer job lists no left-out features, only the
    // cancellation line.
    TLayerJobSummary stopped = converted;
    stopped.Outcome = TLayerOutcome::Stopped;
    EXPECT_EQ(SummarizeLayerJob(stopped, "out.gpkg", TPlainWords()).Text,
              "Cancelled: out.gpkg was left as it was.");
    TLayerJobSummary failed = converted;
    failed.Outcome = TLayerOutcome::Failed;
    // Problem is given already prefixed with the input's name, and the summary writes it as it
    // stands.
    failed.Problem = "in.gpkg: not a GIS dataset";
    EXPECT_EQ(SummarizeLayerJob(failed, "out.gpkg", TPlainWords()).Text,
              "The conversion failed: in.gpkg: not a GIS dataset\nout.gpkg was left as it was.");

    // A thrown exception's message goes through SummarizeFailure. MessageOf turns bad_alloc into
    // "out of memory", and the outcome is Failed.
    const TFileJobSummary threw =
        SummarizeFailure(MessageOf(std::bad_alloc()), "out.gpkg", TPlainWords());
    EXPECT_EQ(threw.Outcome, TFileJobOutcome::Failed);
    EXPECT_EQ(threw.Text, "The conversion failed: out of memory\nout.gpkg was left as it was.");
}

} // namespace
} // namespace geodatum
