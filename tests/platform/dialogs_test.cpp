#include "platform/dialogs.h"

#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace geodatum {
namespace {

TEST(DefaultErrorBox, AppendsAFullStopAfterCharactersThatSortAfterThePoint) {
    EXPECT_EQ(DefaultErrorText("Invalid numeric input"), "Invalid numeric input.");
    EXPECT_EQ(DefaultErrorText("I/O error 112"), "I/O error 112.");
    EXPECT_EQ(DefaultErrorText("Done."), "Done.");
    EXPECT_EQ(DefaultErrorText("Really!"), "Really!"); // '!' sorts before '.'
    EXPECT_EQ(DefaultErrorText("Why?"), "Why?.");
    EXPECT_EQ(DefaultErrorText(""), "");
}

TEST(DefaultErrorBox, CaptionIsTheApplicationTitle) {
    EXPECT_EQ(ApplicationTitle(), "geodatum");
}

TEST(HandlerBoundary, ShowsAnEscapingErrorAndGoesOn) {
    testing::TScriptedDialogs dialogs;
    dialogs.ExpectBox(TBoxOwner::Application, "Floating point overflow.", "geodatum",
                      MB_OK | MB_ICONERROR);
    bool ran = false;
    RunHandler(dialogs, [&] {
        ran = true;
        throw std::overflow_error("Floating point overflow");
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(dialogs.Done());

    RunHandler(dialogs, [] {}); // no error, no box
}

} // namespace
} // namespace geodatum
