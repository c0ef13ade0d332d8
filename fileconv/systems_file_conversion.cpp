// The command's column conversion between named systems into a file beside the output, moved
// into place on success.
#include "fileconv/systems_file_conversion.h"

#include "columns/line_warnings.h"
#include "fileconv/convert_columns.h"
#include "official/official_error.h"
#include "platform/dialogs.h"
#include "platform/safe_output.h"
#include "platform/text_file.h"

#include <cstring>
#include <exception>
#include <optional>

namespace geodatum {

namespace {

// "line 14, column 3: message", as the command prints a line's error.
std::string LineErrorText(const TLineError& error) {
    std::string text = "line " + std::to_string(error.Line);
    if (error.Column > 0) {
        text += ", column " + std::to_string(error.Column);
    }
    return text + ": " + EnglishText(error.Message);
}

std::string ErrorText(const std::exception& error) {
    const auto* inOut = dynamic_cast<const EInOutError*>(&error);
    // Only a system error gets the system's own wording appended, as "what (reason)."; the class
    // library's own codes and every other exception go through DefaultErrorText.
    if (inOut != nullptr && inOut->ErrorCode == IoSystemError) {
        return std::string(error.what()) + " (" + std::strerror(inOut->SystemError) + ").";
    }
    return DefaultErrorText(error.what());
}

} // namespace

TSystemsFileSummary ConvertSystemsFile(const TSystemsFileJob& job) {
    const auto start = std::chrono::steady_clock::now();
    TSystemsFileSummary summary;
    // Every return goes through finish, so Elapsed also counts time spent on checks that failed
    // before the conversion began.
    const auto finish = [&summary, start](TJobOutcome outcome) {
        summary.Outcome = outcome;
        summary.Elapsed = std::chrono::steady_clock::now() - start;
        return summary;
    };
    // Checked before anything is opened or created, so a same-file job fails with neither file
    // touched.
    if (IsSameFile(job.Input, job.Output)) {
        summary.Problem = "the output is the input file";
        return finish(TJobOutcome::Failed);
    }
    // As the command: every system checked and every PROJ object made before a file is opened.
    std::optional<TSystemsRun> systems;
    try {
        TSystemsSettings settings = job.Systems;
        // A Threads of 0 becomes ProcessorCount() here, as the command resolves it.
        settings.Workers = job.Threads > 0 ? job.Threads : ProcessorCount();
        systems.emplace(settings, job.Columns, job.Paths);
    } catch (const EOfficialError& error) {
        summary.Problem = error.what();
        return finish(TJobOutcome::Failed);
    }
    TTextFile input;
    try {
        input.AssignFile(job.Input);
        input.Reset();
    } catch (const std::exception& error) {
        summary.Problem = job.Input + ": " + ErrorText(error);
        return finish(TJobOutcome::Failed);
    }
    // Written beside the output (beside the file it leads to, for a link) and moved into place
    // whole once the conversion succeeds; removed with pending otherwise.
    std::optional<TSafeOutput> pending;
    try {
        // No new file exists yet if this fails, so there is nothing to discard.
        pending.emplace(job.Output);
    } catch (const ESafeOutputError& error) {
        summary.Problem = job.Output + ": " + error.Reason();
        return finish(TJobOutcome::Failed);
    }
    // Called on every Failed or Stopped exit once pending exists, so that an older output stays as
    // it was.
    const auto discard = [&pending] { pending->Discard(); };
    TTextFile output;
    try {
        output.AssignFile(pending->TempPath());
        output.Rewrite();
    } catch (const std::exception& error) {
        discard();
        summary.Problem = job.Output + ": " + ErrorText(error);
        return finish(TJobOutcome::Failed);
    }

    TConvertOptions options;
    options.Stop = job.Stop;
    options.Threads = job.Threads;
    options.Progress = job.Progress;
    TLineWarnings lineWarnings;
    systems->WatchLines(&lineWarnings);
    TColumnConversion conversion;
    conversion.Options = systems->ColumnOptions();
    // Each worker makes its own converter from the same layout, so the layout's warnings are
    // copied only once, from worker 0.
    conversion.MakeConverter = [&systems, &summary](int worker, const TColumnLayout& layout) {
        if (worker == 0) {
            summary.Warnings = layout.Warnings; // every worker gets the same layout
        }
        return systems->ChunkConverter(worker, layout);
    };
    conversion.Errors = [&summary](const TLineError& error) { summary.LeftOut.push_back(error); };
    TConvertReport report;
    TColumnRun run;
    try {
        run = ConvertColumnFile(input, output, conversion, options, report);
    } catch (const std::exception& error) {
        discard();
        switch (report.FailingFile) {
        case TFileSide::Input:
            summary.Problem = job.Input + ": " + ErrorText(error);
            break;
        case TFileSide::Output:
            summary.Problem = job.Output + ": " + ErrorText(error);
            break;
        case TFileSide::None:
            summary.Problem =
                (report.FailingLine > 0 ? "line " + std::to_string(report.FailingLine) + ": "
                                        : std::string()) +
                ErrorText(error);
            break;
        }
        return finish(TJobOutcome::Failed);
    }
    summary.Records = run.Records;
    // For example, 10 records with 2 left out under KeepGoing give 8 converted.
    summary.Converted = run.Records - run.LeftOut;
    // A stop request is tested before run.Stopped, so a stopped job ends as Stopped with no
    // Problem, even if a line also stopped it.
    if (report.Interrupted || run.Interrupted) {
        discard();
        return finish(TJobOutcome::Stopped);
    }
    // Without KeepGoing the line that stopped the conversion is the last one left out, and its
    // text becomes the Problem.
    if (run.Stopped) {
        discard();
        summary.Problem = summary.LeftOut.empty() ? std::string("the conversion stopped")
                                                  : LineErrorText(summary.LeftOut.back());
        return finish(TJobOutcome::Failed);
    }
    try {
        pending->Commit();
    } catch (const ESafeOutputError& error) {
        summary.Problem = job.Output + ": " + error.Reason();
        return finish(TJobOutcome::Failed);
    }
    // Line warnings follow the layout's warnings, and the report is filled, only once the output
    // is committed.
    const std::vector<TLineError> lines = lineWarnings.Collected();
    summary.Warnings.insert(summary.Warnings.end(), lines.begin(), lines.end());
    summary.Report = systems->ReportLines();
    return finish(TJobOutcome::Converted);
}

} // namespace geodatum
