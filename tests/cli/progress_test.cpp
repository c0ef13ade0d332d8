// The progress line: its text, when it is drawn, and its erasing.
#include "cli/progress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace geodatum {
namespace {

using namespace std::chrono_literals;

TEST(ProgressTextTest, ShareOfTheInputPointsAndRate) {
    EXPECT_EQ(ProgressText({500, 1000, 1100}, 1.1s),
              "geodatum-convert: 50%, 1100 points, 1000 points/s");
    // Read ahead to the end: never more than all of it.
    EXPECT_EQ(ProgressText({1000, 1000, 5}, 2s), "geodatum-convert: 100%, 5 points, 3 points/s");
    // An input of unknown size has no share.
    EXPECT_EQ(ProgressText({123456, 0, 2500000}, 2s),
              "geodatum-convert: 2500000 points, 1250000 points/s");
    // Layers count features.
    EXPECT_EQ(ProgressText({3, 4, 3}, 1s, "features"),
              "geodatum-convert: 75%, 3 features, 3 features/s");
}

TEST(ProgressLineTest, DrawnAfterASecondAtMostFourTimesASecondThenErased) {
    std::vector<std::string> written;
    const TProgressLine::TClock::time_point start{};
    TProgressLine line([&written](std::string_view text) { written.emplace_back(text); }, start);
    line.Update({10, 100, 500}, start + 500ms);
    EXPECT_TRUE(written.empty()) << "a conversion shorter than a second shows nothing";
    line.Update({20, 100, 1000}, start + 1000ms);
    line.Update({21, 100, 1050}, start + 1100ms);
    line.Update({30, 100, 1250}, start + 1250ms);
    line.Erase();
    line.Erase();
    EXPECT_EQ(written, (std::vector<std::string>{
                           "\rgeodatum-convert: 20%, 1000 points, 1000 points/s\x1b[K",
                           "\rgeodatum-convert: 30%, 1250 points, 1000 points/s\x1b[K",
                           "\r\x1b[K",
                       }));

    written.clear();
    TProgressLine unused([&written](std::string_view text) { written.emplace_back(text); }, start);
    unused.Erase();
    EXPECT_TRUE(written.empty()) << "nothing to erase";
}

} // namespace
} // namespace geodatum
