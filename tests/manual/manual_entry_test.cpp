#include "manual/manual_entry.h"

#include "platform/float_errors.h"
#include "support/extended_expect.h"
#include "support/scripted_dialogs.h"

#include <gtest/gtest.h>

#include <array>
#include <cfloat>
#include <cmath>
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
        dialogs.ExpectInput(Questions[i].first, Questions[i].second, answers[i],
                            i + 1 == Questions.size() ? onLast : ScriptedDialogs::Action{});
    }
}

void ExpectResultBox(ScriptedDialogs& dialogs, const std::string& text) {
    dialogs.ExpectBox(TBoxOwner::MainWindow, text, "Resultados obtidos",
                      MB_OK | MB_ICONINFORMATION);
}

struct DmsCase {
    const char* Rule;
    long double Degrees;
    long double Minutes;
    long double Seconds;
    long double Expected;
};

TEST(DmsToDegrees, SignRuleAndExtendedLeftToRightSum) {
    const DmsCase cases[] = {
        {"negative degrees take minutes away", -30.0L, 15.0L, 0.0L, -30.25L},
        {"negative minutes are not checked", 30.0L, -15.0L, 0.0L, 29.75L},
        // "-0" typed for a point within a degree south or west: its minutes are taken away.
        {"negative zero degrees count as negative", -0.0L, 30.0L, 0.0L, -0.5L},
        {"the sign of a zero degrees value is kept", -0.0L, 0.0L, 0.0L, -0.0L},
        {"positive zero degrees add the minutes", 0.0L, 30.0L, 0.0L, 0.5L},
        {"zero degrees with negative minutes", 0.0L, -30.0L, 0.0L, -0.5L},
        // d + (m/60 + s/3600) would give ...a96.
        {"quotients added to d left to right", 45.0L, 59.0L, 59.9999L, 0xb.7fffffe22c80a97p+2L},
        // d - (m/60 + s/3600) would give ...c05.
        {"quotients taken from d left to right", -51.0L, 1.0L, 1.0L, -0xc.c1159e26af37c04p+2L},
        // In double the sum would be 0x1.456c16c16c16cp+3.
        {"extended throughout", 10.0L, 10.0L, 10.0L, 0xa.2b60b60b60b60b6p+0L},
    };
    for (const DmsCase& c : cases) {
        const long double result = DmsToDegrees(c.Degrees, c.Minutes, c.Seconds);
        EXPECT_EQ(result, c.Expected) << c.Rule << ": got " << testing::DescribeExtended(result);
        EXPECT_EQ(std::signbit(result), std::signbit(c.Expected)) << c.Rule;
    }
}

TEST(DmsToDegrees, OverflowIsAnError) {
    EXPECT_THROW(DmsToDegrees(LDBL_MAX, LDBL_MAX, 0.0L), EOverflow);
    EXPECT_THROW(DmsToDegrees(-LDBL_MAX, 0.0L, LDBL_MAX), EOverflow);
}

TEST(AskNumber, ReturnsTheNumberTyped) {
    ScriptedDialogs dialogs;
    dialogs.ExpectInput(LatitudeCaption, DegreesPrompt, "  -12.5 ");
    long double value = 0.0L;
    EXPECT_TRUE(AskNumber(dialogs, LatitudeCaption, DegreesPrompt, value));
    EXPECT_EQ(value, -12.5L);
}

TEST(AskNumber, SingleBlankIsCancelWithValueZero) {
    ScriptedDialogs dialogs;
    dialogs.ExpectInput(LongitudeCaption, MinutesPrompt, " ");
    long double value = 7.0L;
    EXPECT_FALSE(AskNumber(dialogs, LongitudeCaption, MinutesPrompt, value));
    EXPECT_EQ(value, 0.0L);
}

TEST(AskNumber, TextThatIsNotANumberIsReportedAndAskedAgain) {
    for (const char* text : {"", "  ", "-", "+", "12,5", "\t1", "1 2"}) {
        SCOPED_TRACE(::testing::Message() << "answer \"" << text << "\"");
        ScriptedDialogs dialogs;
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
        for (std::size_t i = 0; i <= cancelled; ++i) {
            dialogs.ExpectInput(Questions[i].first, Questions[i].second,
                                i == cancelled ? " " : "10");
        }
        int indexReads = 0;
        ConvertManualPoint(dialogs, [&indexReads] {
            ++indexReads;
            return 2;
        });
        EXPECT_EQ(indexReads, 0);
    }
}

TEST(ConvertManualPoint, IndexIsReadAfterTheLastQuestion) {
    // Index 0 would give another result: the selection in force when the point is complete counts.
    int index = 0;
    ScriptedDialogs dialogs;
    ExpectQuestions(dialogs, {"-30", "0", "0", "-51", "0", "0"}, [&index] { index = 2; });
    ExpectResultBox(dialogs, WorkedExampleResult);
    ConvertManualPoint(dialogs, [&index] { return index; });
}

TEST(ConvertManualPoint, IndexOutsideTheTableShowsNothing) {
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
        dialogs.ExpectInput(Questions[i].first, Questions[i].second,
                            i == 0 ? "1.18e4932" : "1e4932");
    }
    EXPECT_THROW(ConvertManualPoint(dialogs, [] { return 2; }), EOverflow);
}

} // namespace
} // namespace geodatum
