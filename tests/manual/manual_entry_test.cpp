/*
 * These tests cover manual entry of a point through dialogs that are scripted in order. AskNumber
 * shows one input box and returns the number typed. Text that does not parse brings a warning box
 * and the same question again, and a single blank cancels. ConvertManualPoint asks the latitude's
 * and then the longitude's degrees, minutes and seconds. Only after the sixth answer does it call
 * the index callback, and it shows a result box only when that index picks an entry of the table.
 */
#include "manual/manual_entry.h"

#include "platform/float_errors.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <utility>

namespace geodatum {
namespace {

using testing::ScriptedDialogs;

// The six questions in the order they are asked (Windows-1252; "número").
const std::string LatitudeCaption = "Digite os dados da Latitude";
const std::string LongitudeCaption = "Digite os dados da Longitude";
const std::string DegreesPrompt = "Digite o n\xFAmero de graus:";
const std::string MinutesPrompt = "Digite o n\xFAmero de minutos:";
const std::string SecondsPrompt = "Digite o n\xFAmero de segundos:";
// The order of this table is the order the dialogs expect. Entry i pairs with answers[i] in
// ExpectQuestions, and the cancel test scripts a prefix of it.
const std::array<std::pair<std::string, std::string>, 6> Questions{{
    {LatitudeCaption, DegreesPrompt},
    {LatitudeCaption, MinutesPrompt},
    {LatitudeCaption, SecondsPrompt},
    {LongitudeCaption, DegreesPrompt},
    {LongitudeCaption, MinutesPrompt},
    {LongitudeCaption, SecondsPrompt},
}};

const std::string InvalidValueText = "VALOR INV\xC1LIDO!"; // INVÁLIDO
const std::string WorkedExampleResult = "Latitude:    -30.0005\nLongitude: -51.0005";

// Scripts the six questions with the given answers; onLast runs while the last box shows.
void ExpectQuestions(ScriptedDialogs& dialogs, const std::array<std::string, 6>& answers,
                     ScriptedDialogs::Action onLast = {}) {
    for (std::size_t i = 0; i < Questions.size(); ++i) {
        // onLast is attached only to the sixth question (i + 1 == 6), so a test can act while the
        // last box is still showing.
        dialogs.ExpectInput(Questions[i].first, Questions[i].second, answers[i],
                            i + 1 == Questions.size() ? onLast : ScriptedDialogs::Action{});
    }
}

void ExpectResultBox(ScriptedDialogs& dialogs, const std::string& text) {
    // The result is shown with the main window as owner, with an OK button and an information
    // icon.
    dialogs.ExpectBox(TBoxOwner::MainWindow, text, "Resultados obtidos",
                      MB_OK | MB_ICONINFORMATION);
}

TEST(AskNumber, ReturnsTheNumberTyped) {
    ScriptedDialogs dialogs;
    // Blanks around the number are accepted: "  -12.5 " gives -12.5.
    dialogs.ExpectInput(LatitudeCaption, DegreesPrompt, "  -12.5 ");
    long double value = 0.0L;
    EXPECT_TRUE(AskNumber(dialogs, LatitudeCaption, DegreesPrompt, value));
    EXPECT_EQ(value, -12.5L);
}

TEST(AskNumber, SingleBlankIsCancelWithValueZero) {
    ScriptedDialogs dialogs;
    dialogs.ExpectInput(LongitudeCaption, MinutesPrompt, " ");
    // The value starts at 7 so the test can show that a cancel overwrites it with 0 rather than
    // leaving it as it was.
    long double value = 7.0L;
    EXPECT_FALSE(AskNumber(dialogs, LongitudeCaption, MinutesPrompt, value));
    EXPECT_EQ(value, 0.0L);
}

TEST(AskNumber, TextThatIsNotANumberIsReportedAndAskedAgain) {
    // An empty answer and two blanks are not a cancel, unlike a single blank. A comma decimal, a
    // leading tab and an inner space are all rejected.
    for (const char* text : {"", "  ", "-", "+", "12,5", "\t1", "1 2"}) {
        SCOPED_TRACE(::testing::Message() << "answer \"" << text << "\"");
        ScriptedDialogs dialogs;
        // Each rejected answer must be followed by the warning box and the same question, twice
        // over, before "3" is accepted.
        dialogs.ExpectInput(LatitudeCaption, SecondsPrompt, text)
            .ExpectBox(TBoxOwner::MainWindow, InvalidValueText, "Redigite", MB_OK | MB_ICONWARNING)
            .ExpectInput(LatitudeCaption, SecondsPrompt, text)
            .ExpectBox(TBoxOwner::MainWindow, InvalidValueText, "Redigite", MB_OK | MB_ICONWARNING)
            .ExpectInput(LatitudeCaption, SecondsPrompt, "3");
        long double value = 0.0L;
        EXPECT_TRUE(AskNumber(dialogs, LatitudeCaption, SecondsPrompt, value));
        EXPECT_EQ(value, 3.0L);
    }
}

TEST(ConvertManualPoint, SixQuestionsThenResultOfWorkedExample) {
    ScriptedDialogs dialogs;
    // The worked example: -30 0 0 and -51 0 0 with index 2 give -30.0005 and -51.0005.
    ExpectQuestions(dialogs, {"-30", "0", "0", "-51", "0", "0"});
    ExpectResultBox(dialogs, WorkedExampleResult);
    ConvertManualPoint(dialogs, [] { return 2; });
}

TEST(ConvertManualPoint, MinusZeroDegreesIsSouthAndWest) {
    // The box of -0.5, -0.5 typed as decimal degrees, which `geodatum-convert 2` writes as
    // "-0.5004 -0.5000" for the record "-0.5 -0.5 0". Each of "-0", "-0.0" and "-." is a negative
    // zero, so 30 minutes are taken from it.
    for (const char* zero : {"-0", "-0.0", "-."}) {
        SCOPED_TRACE(::testing::Message() << "degrees typed as " << zero);
        ScriptedDialogs dialogs;
        ExpectQuestions(dialogs, {zero, "30", "0", zero, "30", "0"});
        ExpectResultBox(dialogs, "Latitude:    -0.5004\nLongitude: -0.5000");
        ConvertManualPoint(dialogs, [] { return 2; });
    }
}

TEST(ConvertManualPoint, CancelAtAnyQuestionEndsSilently) {
    for (std::size_t cancelled = 0; cancelled < Questions.size(); ++cancelled) {
        SCOPED_TRACE(::testing::Message() << "cancel at question " << cancelled + 1);
        ScriptedDialogs dialogs;
        // Only the questions up to the cancelled one are scripted. A single blank there must end
        // the conversion with no result box and no further question.
        for (std::size_t i = 0; i <= cancelled; ++i) {
            dialogs.ExpectInput(Questions[i].first, Questions[i].second,
                                i == cancelled ? " " : "10");
        }
        int indexReads = 0;
        ConvertManualPoint(dialogs, [&indexReads] {
            ++indexReads;
            return 2;
        });
        // A cancel returns before the index is read, so the callback never runs.
        EXPECT_EQ(indexReads, 0);
    }
}

TEST(ConvertManualPoint, IndexIsReadAfterTheLastQuestion) {
    // Index 0 would give another result: the selection in force when the point is complete counts.
    int index = 0;
    ScriptedDialogs dialogs;
    // The index is 0 until the sixth box shows. The expected result then proves the index is read
    // after that answer, not before the questions.
    ExpectQuestions(dialogs, {"-30", "0", "0", "-51", "0", "0"}, [&index] { index = 2; });
    ExpectResultBox(dialogs, WorkedExampleResult);
    ConvertManualPoint(dialogs, [&index] { return index; });
}

TEST(ConvertManualPoint, IndexOutsideTheTableShowsNothing) {
    // With -1 and 6 no result box is scripted, so the conversion must end without showing one.
    for (const int index : {-1, 6}) {
        SCOPED_TRACE(::testing::Message() << "index " << index);
        ScriptedDialogs dialogs;
        ExpectQuestions(dialogs, {"-30", "0", "0", "-51", "0", "0"});
        ConvertManualPoint(dialogs, [index] { return index; });
    }
}

TEST(ConvertManualPoint, FloatingPointErrorOfTheTransformationPassesOn) {
    // At 1e21 degrees the cosine of the latitude is taken as 0, and 1 / (cos(phi) N) divides by 0.
    ScriptedDialogs dialogs;
    ExpectQuestions(dialogs, {"1e21", "0", "0", "-51", "0", "0"});
    EXPECT_THROW(ConvertManualPoint(dialogs, [] { return 2; }), EZeroDivide);
}

TEST(ConvertManualPoint, OverflowingLatitudeEndsBeforeTheLongitude) {
    ScriptedDialogs dialogs;
    for (std::size_t i = 0; i < 3; ++i) {
        // Only the three latitude questions are scripted, so the overflow must stop the conversion
        // before any longitude question is asked.
        dialogs.ExpectInput(Questions[i].first, Questions[i].second,
                            i == 0 ? "1.18e4932" : "1e4932");
    }
    EXPECT_THROW(ConvertManualPoint(dialogs, [] { return 2; }), EOverflow);
}

} // namespace
} // namespace geodatum
