// The conversion of GIS layers in ogr2ogr's parts: planning (every refusal), creating each target
// layer, translating each layer, and finishing the output (closing, checking, the safe write).
#include "layers/layer_conversion.h"

#include "layers/gdal_handles.h"
#include "layers/gdal_messages.h"
#include "layers/layer_plan.h"
#include "layers/layer_translator.h"
#include "layers/output_check.h"
#include "layers/target_layer.h"

#include <algorithm>
#include <mutex>

namespace geodatum {

namespace {

// Closes the written dataset, checks it whole and moves it into place (or to standard output);
// a stop that came while the layers were closed (GeoPackage builds its spatial index then) still
// leaves the older output in place.
void FinishOutput(TConversionSetup& setup, TDataset written, const std::string& output,
                  std::int64_t writtenCount, const TLayerSettings& settings,
                  TGdalMessages& messages, TLayerRun& run) {
    messages.Reset();
    written->FlushCache(true);
    written.reset();
    if (const std::optional<std::string> failure = messages.TakeFailure()) {
        throw ELayerError("cannot write " + Quoted(output) + ": " + *failure);
    }
    const std::vector<TLayerPlan>& plans = setup.Plan.Layers;
    const bool gpxPoints = std::any_of(
        plans.begin(), plans.end(), [](const TLayerPlan& plan) { return plan.Parent != nullptr; });
    CheckWritten(setup.Pending->TempPath(), output, setup.DriverName, writtenCount, gpxPoints,
                 messages);
    if (settings.Stop != nullptr && settings.Stop->load() != 0) {
        run.Interrupted = true;
        return;
    }
    if (setup.StandardOutput) {
        CopyToStandardOutput(setup.Pending->TempPath());
        return;
    }
    try {
        setup.Pending->Commit();
    } catch (const ESafeOutputError& error) {
        throw ELayerError(error.what());
    }
}

// Creates the output dataset under its temporary name.
TDataset CreateOutput(const TConversionSetup& setup, const std::string& output,
                      TGdalMessages& messages) {
    // A GPX keeps fields of its own as extensions: without them only GPX's own fields fit.
    const char* gpxOptions[] = {"GPX_USE_EXTENSIONS=YES", nullptr};
    messages.Reset();
    TDataset written(
        setup.Driver->Create(setup.Pending->TempPath().c_str(), 0, 0, 0, GDT_Unknown,
                             setup.DriverName == "GPX" ? const_cast<char**>(gpxOptions) : nullptr));
    if (!written) {
        throw ELayerError("cannot create " + Quoted(output) + GdalReason());
    }
    // Styles, where both formats carry them (a KML's or a MapInfo file's); features' own style
    // strings come with their fields.
    if (setup.Source->GetStyleTable() != nullptr) {
        written->SetStyleTable(setup.Source->GetStyleTable());
    }
    return written;
}

void RegisterDrivers() {
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
}

} // namespace

std::vector<TLayerInfo> DescribeLayers(const std::string& input) {
    RegisterDrivers();
    TGdalMessages messages;
    return ListLayers(input, messages);
}

TLayerRun ConvertLayers(const std::string& input, const std::string& output,
                        const TLayerSettings& settings, const TProjPaths& paths) {
    RegisterDrivers();
    TGdalMessages messages;
    const auto note = [&settings](const TMessage& text) {
        if (settings.Note) {
            settings.Note(text);
        }
    };
    TConversionSetup setup = PlanConversion(input, output, settings, paths, messages, note);
    TDataset written = CreateOutput(setup, output, messages);

    TTranslation translation;
    translation.Written = written.get();
    translation.Settings = &settings;
    translation.Input = input;
    translation.Output = output;
    translation.DriverName = setup.DriverName;
    translation.InputShapefile = setup.SourceDriver == "ESRI Shapefile";
    translation.Curves = written->TestCapability(ODsCCurveGeometries) != 0;
    translation.Transactions = written->TestCapability(ODsCTransactions) != 0;
    // Ids are kept where the input layer has them of its own (an id column, as a GeoPackage's)
    // and the output writes them (a GeoPackage's fid, a GeoJSON feature's id); a Shapefile's
    // are only record numbers.
    translation.IdsWritten = setup.DriverName == "GPKG" || setup.DriverName == "GeoJSON";
    translation.Messages = &messages;
    translation.Note = note;
    translation.Total = 0;
    for (const TLayerPlan& plan : setup.Plan.Layers) {
        const GIntBig count = plan.Source->GetFeatureCount(FALSE);
        translation.Total = count < 0 || translation.Total < 0 ? -1 : translation.Total + count;
    }

    TLayerRun run;
    std::int64_t writtenCount = 0; // features and rows, to count in the output read back
    for (const TLayerPlan& plan : setup.Plan.Layers) {
        messages.Reset();
        TTargetLayer made;
        try {
            made = CreateTargetLayer(*written, plan, setup.DriverName, setup.SourceDriver,
                                     *setup.Target, translation.Curves, settings, output, note);
        } catch (const ELayerError& error) {
            const std::optional<std::string> failure = messages.TakeFailure();
            const std::string what = error.what();
            throw ELayerError(what + (failure && what.find(*failure) == std::string::npos
                                          ? ": " + *failure
                                          : std::string()));
        }
        writtenCount += TranslateLayer(translation, plan, made, run);
        if (run.Interrupted) {
            return run;
        }
        if (settings.Progress) {
            settings.Progress(run.Features, translation.Total);
        }
    }
    FinishOutput(setup, std::move(written), output, writtenCount, settings, messages, run);
    return run;
}

} // namespace geodatum
