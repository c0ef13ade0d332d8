// The forms a converted point is copied in, against geodatum-convert's own lines for the same
// points. Each expected command line is the output of the command written beside it, e.g.
// printf -- '-23,55;-46,63;760,25\n' > in.txt
// geodatum-convert --from SAD69 --to SIRGAS2000 --decimal-comma in.txt out.txt
// and each DMS text that of the same command with --dms=4.
#include "official_text/answer_text.h"
#include "official_text/copy_forms.h"

#include "official/official_test_support.h"

#include <gtest/gtest.h>

namespace geodatum {
namespace {

using testing::BuildTreePaths;

TEST(CopyForms, EachFormOfAPastedPoint) {
    const struct {
        const char* From;
        const char* To;
        const char* Typed;
        const char* CommandLine; // the command on the typed line (its stray separator left out)
        const char* Row;         // with a decimal comma
        const char* Dms;
    } cases[] = {
        // --decimal-comma; the height of a 2D pair written back as typed.
        {"SAD69", "SIRGAS2000", "-23,55;-46,63;760,25\r\n", "-23,55044670;-46,63045686;760,25",
         "-23,55044670\t-46,63045686\t760,250", "23°33'01.6081\"S 46°37'49.6447\"W 760.250"},
        // A spreadsheet's row pasted (--decimal-comma, tab-separated).
        {"SAD69", "SIRGAS2000", "-23,55\t-46,63\n", "-23,55044670\t-46,63045686",
         "-23,55044670\t-46,63045686", "23°33'01.6081\"S 46°37'49.6447\"W"},
        // The separator typed after the last value is not copied (the command run on
        // "-23.55;-46.63").
        {"SAD69", "SIRGAS2000", "-23.55;-46.63;", "-23.55044670;-46.63045686",
         "-23,55044670\t-46,63045686", "23°33'01.6081\"S 46°37'49.6447\"W"},
        // A target with a height axis: the command writes the converted height, 3 decimals.
        {"SAD69", "EPSG:4979", "-23.55 -46.63 760", "-23.55044670 -46.63045686 760.000",
         "-23,55044670\t-46,63045686\t760,000", "23°33'01.6081\"S 46°37'49.6447\"W 760.000"},
        // A projected target: metres, no DMS.
        {"SIRGAS2000", "EPSG:31983", "-23.55 -46.63 760", "333624.181 7394647.522 760",
         "333624,181\t7394647,522\t760,000", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.From) + " to " + c.To + ": " + c.Typed);
        TPointAnswerer answerer(BuildTreePaths(), c.From, c.To);
        const TCoordinateUnit unit = answerer.Source().Kind == TSystemKind::Projected
                                         ? TCoordinateUnit::Metres
                                         : TCoordinateUnit::Degrees;
        const TPointText typed = ReadPointText(c.Typed, unit);
        ASSERT_TRUE(typed.Valid) << typed.Problem;
        const TPointAnswer answer =
            answerer.Answer(typed.First, typed.Second, typed.Height.value_or(0.0L));
        ASSERT_TRUE(answer.Converted) << answer.Refusal;
        const TCopyPoint point = CopyPointOf(answerer, answer, typed, 8);
        EXPECT_EQ(CommandLineForm(point), c.CommandLine);
        EXPECT_EQ(PointLines(answerer, answer, typed, 8, TPlainWords()).CopyLine, c.CommandLine);
        EXPECT_EQ(SpreadsheetRowForm(point, ','), c.Row);
        EXPECT_EQ(DmsForm(point), c.Dms);
    }
}

// The height shown is the converter's: PROJ leaves it as it is between these systems (pyproj's
// Transformer.from_crs("EPSG:4618", "EPSG:4979").transform(-23.55, -46.63, 760) gives 760).
TEST(CopyForms, TheHeightShownIsTheConvertersAndARowTakesThePointMark) {
    TPointAnswerer answerer(BuildTreePaths(), "SAD69", "EPSG:4979");
    const TPointText typed = ReadPointText("-23.55 -46.63 760.5", TCoordinateUnit::Degrees);
    ASSERT_TRUE(typed.Valid) << typed.Problem;
    const TPointAnswer answer = answerer.Answer(typed.First, typed.Second, *typed.Height);
    ASSERT_TRUE(answer.Converted) << answer.Refusal;
    EXPECT_EQ(answer.Point.Height, 760.5);
    EXPECT_EQ(PointLines(answerer, answer, typed, 8, TPlainWords()).Height, "760.500");
    EXPECT_EQ(SpreadsheetRowForm(CopyPointOf(answerer, answer, typed, 3), '.'),
              "-23.550\t-46.630\t760.500");
    // Without a height typed, none is shown or copied.
    const TPointText pair = ReadPointText("-23.55 -46.63", TCoordinateUnit::Degrees);
    const TPointAnswer pairAnswer = answerer.Answer(pair.First, pair.Second);
    EXPECT_EQ(PointLines(answerer, pairAnswer, pair, 8, TPlainWords()).Height, "");
    EXPECT_EQ(CommandLineForm(CopyPointOf(answerer, pairAnswer, pair, 8)),
              "-23.55044670 -46.63045686");
}

} // namespace
} // namespace geodatum
