// A column file converted between named systems for a window: the command's conversion
// (geodatum-convert --from A --to B) written beside the output's final name and renamed into
// place only when it succeeds, with progress, a stop request and a summary of what it did.
#pragma once

#include "columns/column_layout.h"
#include "columns/column_options.h"
#include "fileconv/convert_file.h"
#include "official/proj_context.h"
#include "systems_run/official_run.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace geodatum {

struct TSystemsFileJob {
    std::string Input; // file names, as the system takes them
    std::string Output;
    // From, To, Method and Compare as --from, --to, --method and --compare; Workers is set from
    // Threads as the command sets it.
    TSystemsSettings Systems;
    // As --columns, --delimiter, --decimal-comma, --header, --decimals, --dms and --keep-going.
    TColumnOptions Columns;
    // As --threads: 0 takes one a processor.
    int Threads = 0;
    // A stop request: once non-zero the conversion ends at the next piece, and the output is left
    // as it was.
    const std::atomic<int>* Stop = nullptr;
    // Called from the converting thread about ten times a second.
    std::function<void(const TConvertProgress&)> Progress;
    TProjPaths Paths = DefaultProjPaths();
};

enum class TJobOutcome {
    Converted, // the output is in place (lines left out under KeepGoing included)
    Stopped,   // stopped on request: the output as it was before
    Failed,    // Problem says why: the output as it was before
};

struct TSystemsFileSummary {
    TJobOutcome Outcome = TJobOutcome::Failed;
    std::int64_t Records = 0;   // lines that held a record
    std::int64_t Converted = 0; // records converted and written
    // The lines left out, in input order, with their line, column (0: the whole line) and
    // reason; without KeepGoing the one that stopped the conversion.
    std::vector<TLineError> LeftOut;
    // What the command shows as warnings, each kind once: those the layout found (a column
    // whose name suggests a height that is not read), then those of the lines (degrees and
    // minutes without a hemisphere among marked ones).
    std::vector<TLineError> Warnings;
    // The operations that converted points and how many (TSystemsRun::Report), for a conversion
    // that read its whole input; empty otherwise.
    std::vector<TMessage> Report;
    // When Failed: the reason, worded as the command words it after its name ("line 3, column
    // 2: Invalid numeric input: 'x'", "in.csv: File not found", "the output is the input file").
    std::string Problem;
    std::chrono::steady_clock::duration Elapsed{};
};

// Converts job.Input into job.Output as geodatum-convert --from --to does with the same options,
// giving the same output bytes: first into a new file in the output's folder, moved over the
// output (TSafeOutput) when the conversion ends without a stop and without a line stopping it
// (with KeepGoing, lines left out do not stop it). Otherwise the new file is removed and an older
// output stays as it was. An output that is a symbolic link keeps it: the file it points to is
// replaced; a device or a pipe is written through. The output may not be the input under any name
// (IsSameFile). The new file keeps an older output's mode and, where allowed, owner. While
// another process moves its own file over the same output, the conversion fails ("OUTPUT: it is
// being written by another process"). Throws nothing for a conversion's own failures (they are
// the summary's); std::bad_alloc passes through.
TSystemsFileSummary ConvertSystemsFile(const TSystemsFileJob& job);

} // namespace geodatum
