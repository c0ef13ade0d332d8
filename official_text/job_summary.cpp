// The file jobs' summaries: the counts, the operations used, the lines or features left out and
// the warnings, each text marked for translation under the file panel's context (written out at
// each text, as lupdate reads them).
#include "official_text/job_summary.h"

#include "official/official_error.h"
#include "official_text/answer_text.h"

#include <chrono>
#include <string_view>

namespace geodatum {

namespace {

// The context the texts below are listed under for translation.
constexpr const char* PanelContext = "geodatum::TFilePanel";

// Cuts ASCII whitespace from both ends; empty or all-blank text gives an empty string. Past the
// npos check a non-blank exists, so find_last_not_of cannot return npos.
std::string Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return std::string(text.substr(first, text.find_last_not_of(blanks) - first + 1));
}

// A report line naming an operation (PointsByOperation...) with the operation in words and its
// code beside ("SAD69 to SIRGAS 2000, IBGE grid (DERIVED_FROM(EPSG):5528)") where pair has it;
// any other line as it is.
TMessage NamedInWords(TMessage line, const TPointAnswerer* pair, const TTextWords& words) {
    // Only operation lines with at least three values are rewritten, Values[1] holding the code
    // and Values[2] PROJ's name; a null pair leaves every line as reported.
    if (pair == nullptr || line.Values.size() < 3 ||
        (line.Code != TMessageCode::PointsByOperation &&
         line.Code != TMessageCode::PointsByOperationChosen)) {
        return line;
    }
    // The first operation matching both code and name wins. Values[1] then holds the words and
    // Values[2] the code, and with no match the line keeps the report's text.
    for (const TOperationInfo& operation : pair->Operations()) {
        // The report names an operation by its code ("(no code)" without one) and PROJ's name.
        const std::string code = operation.Code.empty() ? "(no code)" : operation.Code;
        if (code == line.Values[1] && operation.Name == line.Values[2]) {
            line.Values[1] = OperationWords(pair->Source(), pair->Target(), operation, words);
            line.Values[2] = code;
            break;
        }
    }
    return line;
}

std::vector<TMessage> NamedInWords(const std::vector<TMessage>& lines, const TPointAnswerer* pair,
                                   const TTextWords& words) {
    // One rewritten line per input line, in the same order.
    std::vector<TMessage> named;
    named.reserve(lines.size());
    for (const TMessage& line : lines) {
        named.push_back(NamedInWords(line, pair, words));
    }
    return named;
}

// A GIS job's report, each line at its depth.
std::string WordLayerReport(const std::vector<TReportLine>& lines, const TPointAnswerer* pair,
                            const TTextWords& words) {
    std::string text;
    for (const TReportLine& line : lines) {
        // Each line is indented two blanks per Depth, for example four blanks at depth 2, with a
        // newline only between lines.
        text += (text.empty() ? "" : "\n") +
                std::string(static_cast<std::size_t>(2 * line.Depth), ' ') +
                WordMessage(NamedInWords(line.Message, pair, words), words);
    }
    return text;
}

double Seconds(std::chrono::steady_clock::duration elapsed) {
    // Elapsed steady_clock time as fractional seconds for words.Seconds; for example 1500 ms gives
    // 1.5.
    return std::chrono::duration<double>(elapsed).count();
}

std::string Cancelled(const std::string& outputName, const TTextWords& words) {
    return Arg(
        words.Translate(PanelContext, QT_TRANSLATE_NOOP("geodatum::TFilePanel",
                                                        "Cancelled: %1 was left as it was.")),
        {outputName});
}

std::string LineError(const TLineError& error, const TTextWords& words) {
    // A column of zero or less means the error has none, and the shorter "line %1: %2" form is
    // used.
    if (error.Column > 0) {
        return Arg(words.Translate(PanelContext, QT_TRANSLATE_NOOP("geodatum::TFilePanel",
                                                                   "line %1, column %2: %3")),
                   {words.Count(error.Line), words.Count(error.Column),
                    WordMessage(error.Message, words)});
    }
    return Arg(
        words.Translate(PanelContext, QT_TRANSLATE_NOOP("geodatum::TFilePanel", "line %1: %2")),
        {words.Count(error.Line), WordMessage(error.Message, words)});
}

} // namespace

TFileJobSummary SummarizeFailure(const TMessage& problem, const std::string& outputName,
                                 const TTextWords& words) {
    // Two lines: the problem in words, then that the output file was left untouched.
    return {TFileJobOutcome::Failed,
            Arg(words.Translate(PanelContext, QT_TRANSLATE_NOOP("geodatum::TFilePanel",
                                                                "The conversion failed: %1")),
                {WordMessage(problem, words)}) +
                '\n' +
                Arg(words.Translate(PanelContext, QT_TRANSLATE_NOOP("geodatum::TFilePanel",
                                                                    "%1 was left as it was.")),
                    {outputName})};
}

// pair may be null; operation lines then keep the report's code and name.
TFileJobSummary SummarizeColumnJob(const TSystemsFileSummary& summary,
                                   const std::string& outputName, const TTextWords& words,
                                   const TPointAnswerer* pair) {
    TFileJobSummary out;
    switch (summary.Outcome) {
    case TJobOutcome::Converted:
        out.Outcome = TFileJobOutcome::Converted;
        out.Text =
            Arg(words.Translate(PanelContext,
                                QT_TRANSLATE_NOOP("geodatum::TFilePanel",
                                                  "%1 of %2 points converted into %3 in %4 s.")),
                {words.Count(summary.Converted), words.Count(summary.Records), outputName,
                 words.Seconds(Seconds(summary.Elapsed))});
        // The operations report follows the counts on its own line, each operation line put in
        // words where pair knows it.
        out.Text += '\n' +
                    words.Translate(PanelContext,
                                    QT_TRANSLATE_NOOP("geodatum::TFilePanel", "Operations used:")) +
                    '\n' + WordReport(NamedInWords(summary.Report, pair, words), words);
        break;
    case TJobOutcome::Stopped:
        out = {TFileJobOutcome::Stopped, Cancelled(outputName, words)};
        break;
    case TJobOutcome::Failed:
        out = SummarizeFailure(summary.Problem, outputName, words);
        break;
    }
    // Left-out lines follow a converted or stopped job but never a failure, whose text already
    // ends with the output left as it was.
    if (summary.Outcome != TJobOutcome::Failed && !summary.LeftOut.empty()) {
        // QT_TRANSLATE_N_NOOP with the count lets the translation pick its plural form; %Ln
        // becomes the count.
        out.Text += '\n' + words.Translate(
                               PanelContext,
                               QT_TRANSLATE_N_NOOP("geodatum::TFilePanel", "%Ln line(s) left out:"),
                               static_cast<int>(summary.LeftOut.size()));
        for (const TLineError& error : summary.LeftOut) {
            out.Text += '\n' + LineError(error, words);
        }
    }
    // Warnings are appended whatever the outcome, failures included.
    for (const TLineError& warning : summary.Warnings) {
        out.Text +=
            '\n' + Arg(words.Translate(PanelContext, QT_TRANSLATE_NOOP("geodatum::TFilePanel",
                                                                       "warning: line %1: %2")),
                       {words.Count(warning.Line), WordMessage(warning.Message, words)});
    }
    return out;
}

TFileJobSummary SummarizeLayerJob(const TLayerJobSummary& summary, const std::string& outputName,
                                  const TTextWords& words, const TPointAnswerer* pair) {
    // Stopped and failed jobs return at once; only a converted job gets counts, a report and its
    // left-out features.
    switch (summary.Outcome) {
    case TLayerOutcome::Converted:
        break;
    case TLayerOutcome::Stopped:
        return {TFileJobOutcome::Stopped, Cancelled(outputName, words)};
    case TLayerOutcome::Failed:
        return SummarizeFailure(summary.Problem, outputName, words);
    }
    const auto leftOut = static_cast<std::int64_t>(summary.LeftOut.size());
    TFileJobSummary out{TFileJobOutcome::Converted, {}};
    // The converted count is derived as Features minus the left-out features: 120 features with 3
    // left out read "117 of 120".
    out.Text =
        Arg(words.Translate(PanelContext,
                            QT_TRANSLATE_NOOP("geodatum::TFilePanel",
                                              "%1 of %2 features converted into %3 in %4 s.")),
            {words.Count(summary.Features - leftOut), words.Count(summary.Features), outputName,
             words.Seconds(Seconds(summary.Elapsed))});
    out.Text +=
        '\n' +
        words.Translate(PanelContext, QT_TRANSLATE_NOOP("geodatum::TFilePanel",
                                                        "Vertices by layer and operation:")) +
        '\n' +
        (summary.ReportLines.empty() && !summary.Report.empty()
             ? Trimmed(summary.Report) // a module that gives its report as text only
             : WordLayerReport(summary.ReportLines, pair, words));
    // Each left-out feature's reason is listed on its own line after the plural heading.
    if (leftOut > 0) {
        out.Text += '\n' + words.Translate(PanelContext,
                                           QT_TRANSLATE_N_NOOP("geodatum::TFilePanel",
                                                               "%Ln feature(s) left out:"),
                                           static_cast<int>(leftOut));
        for (const TMessage& reason : summary.LeftOut) {
            out.Text += '\n' + WordMessage(reason, words);
        }
    }
    return out;
}

} // namespace geodatum
