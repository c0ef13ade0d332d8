// The translation of one layer, as ogr2ogr's layer translator does it: features read (on a thread
// of their own with more than one thread), their values checked and their vertices converted in
// batches, written into the target layer, with progress, the stop, and the layer's report.
#pragma once

#include "layers/feature_batch.h"
#include "layers/gdal_messages.h"
#include "layers/gpkg_spatial_index.h"
#include "layers/layer_plan.h"
#include "layers/target_layer.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace geodatum {

// What translating a layer needs of the conversion around it.
struct TTranslation {
    GDALDataset* Written = nullptr;
    const TLayerSettings* Settings = nullptr;
    std::string Input;
    std::string Output;
    std::string DriverName;
    bool InputShapefile = false; // a Shapefile recodes its own text (--input-encoding)
    bool Curves = false;         // the output holds curves; else they are linearised
    bool Transactions = false;   // the output writes a layer in one transaction
    bool IdsWritten = false;     // the output writes ids of its own choosing
    std::int64_t Total = -1;     // the selected layers' features, -1 when unknown
    TGdalMessages* Messages = nullptr;
    std::function<void(const TMessage&)> Note;
};

// Translates one layer of plan into the target layer made for it. Adds to run the features read
// and left out and the layer's report, and sets run.Interrupted on a stop. Returns the features
// (or a table's rows) written. Throws ELayerError as ConvertLayers does.
std::int64_t TranslateLayer(const TTranslation& translation, const TLayerPlan& plan,
                            const TTargetLayer& made, TLayerRun& run);

} // namespace geodatum
