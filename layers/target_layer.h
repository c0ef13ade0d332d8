// The output layer of one input layer: made in the written dataset with the input's fields, a
// map from them, Compare's distance field and the geometry type the output declares.
#pragma once

#include "layers/layer_plan.h"

#include <functional>
#include <string>
#include <vector>

namespace geodatum {

// The target layer of one input layer, with what the copying needs to know of it.
struct TTargetLayer {
    OGRLayer* Layer = nullptr;
    std::vector<int> FieldMap; // each input field's place in the output, or -1
    int DistanceField = -1;    // Compare's distance_m, or -1
    int ParentNameField = -1;  // a GPX point's route or track name, or -1
    // Single geometries become this multi type (a Shapefile's polygon layer holds multipolygons
    // too); wkbUnknown for none.
    OGRwkbGeometryType PromoteTo = wkbUnknown;
    bool OwnIndex = false; // a GeoPackage layer whose spatial index TGeoPackageIndex makes
};

// Creates the output layer of plan in written: its fields, the map from the input's, and
// Compare's distance field.
TTargetLayer CreateTargetLayer(GDALDataset& written, const TLayerPlan& plan,
                               const std::string& driverName, const std::string& sourceDriver,
                               OGRSpatialReference& target, bool curves,
                               const TLayerSettings& settings, const std::string& output,
                               const std::function<void(const std::string&)>& note);

} // namespace geodatum
