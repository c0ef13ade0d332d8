// GIS layers converted for a window: the settings it gives, the module reached through a loader,
// and a summary of what the conversion did in place of exceptions. No GDAL header: a program
// loads GDAL only when it runs a job.
#pragma once

#include "layers/load_layers.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace geodatum {

struct TLayerJob {
    std::string Input;  // a vector dataset (IsVectorDatasetName), as the system names files
    std::string Output; // its extension picks the format, as the command's does
    std::string From;   // the systems as --from and --to take them
    std::string To;
    bool KeepGoing = false; // a feature no operation converts is left out, not fatal
    // Once non-zero the conversion stops before the next feature and writes nothing.
    const std::atomic<int>* Stop = nullptr;
    // Called from the converting thread with the features read and the selected layers' count
    // (-1 when unknown).
    std::function<void(std::int64_t done, std::int64_t total)> Progress;
    // Where PROJ finds its database and the grids; std::nullopt: the running program's.
    std::optional<TProjPaths> Paths;
};

enum class TLayerOutcome {
    Converted, // the output is in place (features left out under KeepGoing included)
    Stopped,   // stopped on request: nothing written, an older output as it was
    Failed,    // Problem says why: nothing written, an older output as it was
};

struct TLayerJobSummary {
    TLayerOutcome Outcome = TLayerOutcome::Failed;
    std::int64_t Features = 0; // read from the layers
    // Each feature left out, with its layer, id and reason, in the order met.
    std::vector<TMessage> LeftOut;
    // Each table not copied (TLayerSettings::Note), then for each layer the vertices each
    // operation converted (TLayerRun::Report): ReportText(ReportLines).
    std::string Report;
    std::vector<TReportLine> ReportLines;
    TMessage Problem; // when Failed: the reason in one line (its English as the command's)
    std::chrono::steady_clock::duration Elapsed{};
};

// Gives the module, loading it the first time; throws ELayerError when it cannot be loaded.
using TLayersModuleSource = std::function<const TLayersModule&()>;

// The settings of ConvertLayers for the job: every layer, the format from the output's
// extension, the official operations, the job's From (never a layer's declared system).
TLayerSettings LayerJobSettings(const TLayerJob& job);

// Converts the job through the module that source gives. Every failure is the summary's, never
// thrown: the module not loading, an output whose extension names no format, a refusal of
// ConvertLayers, a feature that fails without KeepGoing, memory running out.
TLayerJobSummary ConvertLayerJob(const TLayerJob& job, const TLayersModuleSource& source);

// The layers of a GIS input as a window lists them, or why they cannot be read.
struct TLayerListing {
    std::vector<TLayerInfo> Layers;
    TMessage Problem; // when not empty: the reason in one line (English: as the command's)
};

// Lists the layers of input through the module that source gives. Every failure is the
// listing's, never thrown.
TLayerListing ListLayerJob(const std::string& input, const TLayersModuleSource& source);

// The output a window proposes for a GIS input converted to the system to: beside the input,
// its name with "-" and the system (characters a file name should not hold made "_"), and the
// input's extension ("parcels.gpkg", "EPSG:31983" -> "parcels-EPSG_31983.gpkg"); a folder of
// Shapefiles gets a GeoPackage, which holds all its layers.
std::string ProposedLayerOutput(const std::string& input, const std::string& to);

} // namespace geodatum
