// The summary the official window shows at the end of a file job, a column file or a GIS
// dataset alike, in the words of its user.
#pragma once

#include "fileconv/systems_file_conversion.h"
#include "layers/layer_job.h"
#include "official/point_answer.h"
#include "official_text/message_words.h"
#include "official_text/text_words.h"

#include <exception>
#include <string>

namespace geodatum {

enum class TFileJobOutcome { Converted, Stopped, Failed };

// The end of a file job: how it ended and what the window says of it.
struct TFileJobSummary {
    TFileJobOutcome Outcome = TFileJobOutcome::Failed;
    std::string Text;
};

// outputName is the output's file name as the user sees it. pair, when given, holds the
// operations between the job's systems: the report names each in words (OperationWords), its
// code beside, in place of PROJ's name of it.
TFileJobSummary SummarizeColumnJob(const TSystemsFileSummary& summary,
                                   const std::string& outputName, const TTextWords& words,
                                   const TPointAnswerer* pair = nullptr);
TFileJobSummary SummarizeLayerJob(const TLayerJobSummary& summary, const std::string& outputName,
                                  const TTextWords& words, const TPointAnswerer* pair = nullptr);
// A job that ended by throwing (memory running out, say): nothing was written.
TFileJobSummary SummarizeFailure(const TMessage& problem, const std::string& outputName,
                                 const TTextWords& words);

} // namespace geodatum
