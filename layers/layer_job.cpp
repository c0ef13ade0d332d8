// A conversion of GIS layers for a window, through the layers' module, summed up.
#include "layers/layer_job.h"

#include "layers/vector_dataset.h"
#include "official/official_error.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <thread>

namespace geodatum {

TLayerSettings LayerJobSettings(const TLayerJob& job) {
    TLayerSettings settings;
    settings.From = job.From;
    settings.To = job.To;
    settings.Method = TSystemsMethod::Official;
    settings.KeepGoing = job.KeepGoing;
    settings.Stop = job.Stop;
    settings.Progress = job.Progress;
    // Read and converted on a thread of their own while the output is written, where it pays.
    settings.Threads = std::thread::hardware_concurrency() > 1 ? 2 : 1;
    return settings;
}

TLayerJobSummary ConvertLayerJob(const TLayerJob& job, const TLayersModuleSource& source) {
    const auto start = std::chrono::steady_clock::now();
    TLayerJobSummary summary;
    const auto finish = [&summary, start](TLayerOutcome outcome) {
        summary.Outcome = outcome;
        summary.Elapsed = std::chrono::steady_clock::now() - start;
        return summary;
    };
    // The window has no format to choose: the output's extension must name one, and saying so
    // here keeps the command's "--format" advice out of the window.
    const std::string extension = LowerExtension(job.Output);
    if (std::none_of(VectorDrivers.begin(), VectorDrivers.end(),
                     [&](const auto& known) { return known.first == extension; })) {
        summary.Problem =
            TMessage(TMessageCode::FormatFromExtension, {job.Output, VectorExtensionList()});
        return finish(TLayerOutcome::Failed);
    }
    try {
        TLayerSettings settings = LayerJobSettings(job);
        settings.Message = [&summary](const TMessage& text) { summary.LeftOut.push_back(text); };
        std::vector<TReportLine> notes;
        settings.Note = [&notes](const TMessage& text) { notes.push_back({0, text}); };
        const TLayerRun run = source().ConvertLayers(job.Input, job.Output, settings,
                                                     job.Paths ? &*job.Paths : nullptr);
        summary.Features = run.Features;
        if (run.Interrupted) {
            return finish(TLayerOutcome::Stopped);
        }
        summary.Report = ReportText(notes) + run.Report;
        summary.ReportLines = std::move(notes);
        summary.ReportLines.insert(summary.ReportLines.end(), run.ReportLines.begin(),
                                   run.ReportLines.end());
        return finish(TLayerOutcome::Converted);
    } catch (const std::exception& error) {
        // ELayerError and EOfficialError say what the command says, as a message; anything else
        // is still a failure to show, never a crash of the window.
        summary.Problem = MessageOf(error);
    }
    return finish(TLayerOutcome::Failed);
}

TLayerListing ListLayerJob(const std::string& input, const TLayersModuleSource& source) {
    TLayerListing listing;
    try {
        listing.Layers = source().DescribeLayers(input);
    } catch (const std::exception& error) {
        listing.Problem = MessageOf(error);
    }
    return listing;
}

std::string ProposedLayerOutput(const std::string& input, const std::string& to) {
    std::filesystem::path path(input);
    // "folder/" names the folder, not an empty file name inside it.
    if (!path.has_filename()) {
        path = path.parent_path();
    }
    std::string system = to;
    std::replace_if(
        system.begin(), system.end(),
        [](unsigned char c) { return !std::isalnum(c) && c != '-' && c != '_' && c != '.'; }, '_');
    std::error_code error;
    const bool folder = std::filesystem::is_directory(path, error);
    const std::string extension = folder ? std::string(".gpkg") : path.extension().string();
    const std::string stem = folder ? path.filename().string() : path.stem().string();
    return (path.parent_path() / (stem + "-" + system + extension)).string();
}

} // namespace geodatum
