/*
 * Tests the error box of the platform layer: DefaultErrorText ends a message with a full stop,
 * ApplicationTitle follows the program file's name, and RunHandler catches an exception escaping a
 * handler, shows its text through the given dialogs and returns.
 */
#include "platform/dialogs.h"

#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>

namespace geodatum {
namespace {

TEST(DefaultErrorBox, AppendsAFullStopAfterCharactersThatSortAfterThePoint) {
    EXPECT_EQ(DefaultErrorText("Invalid numeric input"), "Invalid numeric input.");
    EXPECT_EQ(DefaultErrorText("I/O error 112"), "I/O error 112.");
    EXPECT_EQ(DefaultErrorText("Done."), "Done.");
    EXPECT_EQ(DefaultErrorText("Really!"), "Really!"); // '!' sorts before '.'
    // '?' is 0x3F and '.' is 0x2E, so '?' sorts after the point and still gets a full stop.
    EXPECT_EQ(DefaultErrorText("Why?"), "Why?.");
    EXPECT_EQ(DefaultErrorText(""), "");
}

TEST(DefaultErrorBox, CaptionIsTheApplicationTitle) {
    EXPECT_EQ(ApplicationTitle(), "geodatum");
    // The title follows the program file's name: up to its first ".", the rest in lower case.
    const std::pair<const char*, const char*> cases[] = {
        {"/usr/local/bin/GEODATUM.EXE", "Geodatum"},
        {"geo.datum.bin", "geo"},
        {"/opt/GeoDatum", "Geodatum"},
        {"geodatum", "geodatum"},
    };
    for (const auto& [path, title] : cases) {
        // The name stays set for later ApplicationTitle calls, so the last case puts back a name
        // whose title is "geodatum".
        SetProgramFileName(path);
        EXPECT_EQ(ApplicationTitle(), title) << path;
    }
}

TEST(HandlerBoundary, ShowsAnEscapingErrorAndGoesOn) {
    testing::ScriptedDialogs dialogs;
    // The expected text is the exception's message with the full stop DefaultErrorText adds, and
    // the caption is the application title.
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
