// The planning of a layer conversion: the input opened and checked whole, the layers chosen,
// each with the converter of its declared system or --from, the output's format and name checked
// against the input and the target system. Every refusal comes here, before anything is written.
#pragma once

#include "layers/feature_batch.h"
#include "layers/gdal_handles.h"
#include "layers/gdal_messages.h"
#include "layers/layer_conversion.h"

#include "platform/safe_output.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace geodatum {

// A layer to convert.
struct TLayerPlan {
    OGRLayer* Source = nullptr;
    TSourceConverter* Converter = nullptr; // null for a table without geometry, copied as it is
    // A GPX's track or route points written in place of their tracks or routes: the layer of
    // these, whose names the points carry in ParentName ("track_name") by ParentKey
    // ("track_fid").
    OGRLayer* Parent = nullptr;
    std::string ParentKey;
    std::string ParentName;
};

// The converter of each source system, and the layers to convert with theirs.
struct TConversionPlan {
    std::map<int, std::unique_ptr<TSourceConverter>> Converters;
    std::vector<TLayerPlan> Layers;
    int TargetCode = 0;
};

// Everything decided before the first write.
struct TConversionSetup {
    TDataset Source;
    std::string SourceDriver;
    TConversionPlan Plan;
    GDALDriver* Driver = nullptr;
    std::string DriverName;
    // OUTPUT is "-": the dataset is made in the temporary folder and copied to standard output.
    bool StandardOutput = false;
    std::unique_ptr<TSafeOutput> Pending;        // where the output is made and committed
    std::unique_ptr<OGRSpatialReference> Target; // the system the output layers declare
};

// The layers of input, opened as PlanConversion opens it (DescribeLayers).
std::vector<TLayerInfo> ListLayers(const std::string& input, TGdalMessages& messages);

// Opens the input and plans the conversion into output; throws ELayerError for every refusal
// ConvertLayers names, with nothing written. note receives remarks (a table not copied).
TConversionSetup PlanConversion(const std::string& input, const std::string& output,
                                const TLayerSettings& settings, const TProjPaths& paths,
                                TGdalMessages& messages,
                                const std::function<void(const std::string&)>& note);

} // namespace geodatum
