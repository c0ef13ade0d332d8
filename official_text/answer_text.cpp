// A point's answer: its values as column mode writes them, the rest in the user's words.
#include "official_text/answer_text.h"

#include "columns/coordinate_text.h"
#include "official/official_listing.h"
#include "official_text/copy_forms.h"
#include "official_text/message_words.h"

namespace geodatum {

namespace {

// The translation context every text below is looked up under; it must match the first argument of
// each QT_TRANSLATE_NOOP here, which lupdate reads literally.
constexpr const char* Context = "geodatum::TPointPanel";

std::string Decimal(long double value, int decimals) {
    std::string text;
    AppendDecimal(text, value, decimals, false);
    return text;
}

// Both axes joined by one blank; if AppendDms cannot write either value the whole text is empty
// rather than half a pair.
std::string Dms(long double latitude, long double longitude) {
    std::string text;
    if (!AppendDms(text, latitude, TAxis::Latitude, DefaultSecondsDecimals, false)) {
        return {};
    }
    text += ' ';
    if (!AppendDms(text, longitude, TAxis::Longitude, DefaultSecondsDecimals, false)) {
        return {};
    }
    return text;
}

} // namespace

std::string OperationWords(const TSystemInfo& source, const TSystemInfo& target,
                           const TOperationInfo& operation, const TTextWords& words) {
    // Fills "%1 to %2, %3" with the two systems' display names and the operation's kind in words.
    return Arg(words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TPointPanel", "%1 to %2, %3")),
               {SystemDisplayName(source), SystemDisplayName(target),
                WordOperationKind(operation, words)});
}

TPointLines PointLines(const TPointAnswerer& answerer, const TPointAnswer& answer,
                       const TPointText& typed, int decimals, const TTextWords& words) {
    TPointLines lines;
    const long double first = answer.Point.First;
    const long double second = answer.Point.Second;
    // The unit follows only the target's kind. Metres always get DefaultMetreDecimals and no DMS
    // line; degrees get the caller's decimals and a DMS line.
    const TCoordinateUnit unit = answerer.Target().Kind == TSystemKind::Projected
                                     ? TCoordinateUnit::Metres
                                     : TCoordinateUnit::Degrees;
    if (unit == TCoordinateUnit::Metres) {
        lines.First = Decimal(first, DefaultMetreDecimals);
        lines.Second = Decimal(second, DefaultMetreDecimals);
    } else {
        lines.First = Decimal(first, decimals);
        lines.Second = Decimal(second, decimals);
        lines.Dms = Dms(first, second);
    }
    // at throws std::out_of_range when answer.Operation is no index into the answerer's
    // operations.
    const TOperationInfo& operation = answerer.Operations().at(answer.Operation);
    // Where the operation's box is wider than the area it describes, its accuracy does not hold:
    // the command's report says so of such points too.
    const bool outside = !answer.OutsideDescription.empty();
    lines.Accuracy = outside ? words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TPointPanel",
                                                                          "not stated here"))
                             : WordAccuracy(operation, words);
    // Accuracy is settled first because Operation embeds it: "%1 (accuracy %2)" takes
    // OperationWords and lines.Accuracy, so an outside point reads "(accuracy not stated here)".
    lines.Operation = Arg(
        words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TPointPanel", "%1 (accuracy %2)")),
        {OperationWords(answerer.Source(), answerer.Target(), operation, words), lines.Accuracy});
    // The code and an em dash go before PROJ's name only when the operation has a code; otherwise
    // the name stands alone.
    lines.OperationCode =
        (operation.Code.empty() ? std::string() : operation.Code + " — ") + operation.Name;
    // Three cases: the legacy result exists and its distance is shown with 3 decimals; the pair
    // has a table but it failed at this point; or the table has no route between these systems at
    // all.
    if (answer.TableDistance) {
        lines.Legacy =
            Arg(words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TPointPanel",
                                                           "Difference from the legacy method "
                                                           "(abridged Molodensky): %1 m")),
                {words.Decimal(*answer.TableDistance, 3)});
    } else if (answerer.HasTable()) {
        lines.Legacy = words.Translate(
            Context, QT_TRANSLATE_NOOP("geodatum::TPointPanel",
                                       "The legacy method cannot convert this point."));
    } else {
        lines.Legacy = words.Translate(
            Context, QT_TRANSLATE_NOOP("geodatum::TPointPanel",
                                       "The legacy method has no transformation between these "
                                       "systems."));
    }
    // Only an outside point gets a note; Note stays empty otherwise.
    if (outside) {
        lines.Note =
            Arg(words.Translate(Context, QT_TRANSLATE_NOOP(
                                             "geodatum::TPointPanel",
                                             "The point lies %1: inside the operation's box but "
                                             "outside the area it describes, where its accuracy is "
                                             "not stated.")),
                {WordMessage(answer.OutsideDescription, words)});
    }
    // Height is filled only when the user typed one, even if the operation produced a height.
    if (typed.Height) {
        lines.Height = Decimal(answer.Point.Height, DefaultMetreDecimals);
    }
    // The copy line is built from the same point CopyPointOf returns, so the shown line and the
    // copied one agree.
    lines.CopyLine = CommandLineForm(CopyPointOf(answerer, answer, typed, decimals));
    return lines;
}

TCopyPoint CopyPointOf(const TPointAnswerer& answerer, const TPointAnswer& answer,
                       const TPointText& typed, int decimals) {
    TCopyPoint point;
    point.Typed = typed;
    point.Converted = answer.Point;
    point.TargetUnit = answerer.Target().Kind == TSystemKind::Projected ? TCoordinateUnit::Metres
                                                                        : TCoordinateUnit::Degrees;
    point.DegreeDecimals = decimals;
    // As the command: operations between 2D systems leave heights as typed.
    point.HeightAsTyped = !answerer.Source().HasHeight && !answerer.Target().HasHeight;
    return point;
}

std::string OperationsTried(const TPointAnswerer& answerer, const TTextWords& words) {
    std::string text;
    // Numbering starts at 1 and follows the answerer's order of operations.
    std::int64_t number = 0;
    for (const TOperationInfo& operation : answerer.Operations()) {
        // A newline goes only between entries, none after the last.
        if (!text.empty()) {
            text += '\n';
        }
        text +=
            Arg(words.Translate(Context, QT_TRANSLATE_NOOP("geodatum::TPointPanel", "%1. %2: %3")),
                {words.Count(++number),
                 OperationWords(answerer.Source(), answerer.Target(), operation, words),
                 operation.Unusable.empty()
                     ? WordArea(operation, words)
                     : Arg(words.Translate(
                               Context, QT_TRANSLATE_NOOP("geodatum::TPointPanel", "not used: %1")),
                           {WordMessage(operation.Unusable, words)})});
    }
    return text;
}

} // namespace geodatum
