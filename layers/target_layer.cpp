// The output layer of one input layer, with what the copying needs to know of it.
#include "layers/target_layer.h"

#include "layers/gpkg_spatial_index.h"

#include "official/geodesic_distance.h"

#include <ogr_spatialref.h>

namespace geodatum {

namespace {

// GDAL's FlatGeobuf writer keeps an index item of 150 to 200 bytes for every feature in memory
// until the layer is closed: past this many features (about 100 MB) a layer is written without
// its index (bench/layers_scale_bench.sh, FORMAT=fgb).
constexpr GIntBig FlatGeobufIndexedFeatures = 500000;

} // namespace

// Creates the output layer of plan in written: its fields, the map from the input's, and
// Compare's distance field.
TTargetLayer CreateTargetLayer(GDALDataset& written, const TLayerPlan& plan,
                               const std::string& driverName, const std::string& sourceDriver,
                               OGRSpatialReference& target, bool curves,
                               const TLayerSettings& settings, const std::string& output,
                               const std::function<void(const std::string&)>& note) {
    OGRLayer& layer = *plan.Source;
    const std::string name = layer.GetName();
    OGRFeatureDefn* definition = layer.GetLayerDefn();
    const bool table = plan.Converter == nullptr;
    TTargetLayer made;
    std::vector<std::string> options;
    if (driverName == "GPKG") {
        if (std::string(layer.GetFIDColumn()).size() > 0) {
            options.push_back(std::string("FID=") + layer.GetFIDColumn());
        }
        if (std::string(layer.GetGeometryColumn()).size() > 0) {
            options.push_back(std::string("GEOMETRY_NAME=") + layer.GetGeometryColumn());
        }
        // From GDAL 3.8 on, GDAL bulk-loads its own index; before, ours is made once the
        // features are written (TGeoPackageIndex). Ours also where an id -1 is kept, which is
        // set after GDAL wrote the row.
        made.OwnIndex = !GdalBuildsItsOwnIndex || std::string(layer.GetFIDColumn()).size() > 0;
        if (made.OwnIndex) {
            options.push_back("SPATIAL_INDEX=NO");
        }
    }
    if (driverName == "FlatGeobuf") {
        // GDAL's FlatGeobuf writer keeps every feature's index entry in memory: a large layer
        // goes without its index, so that memory stays bounded.
        const GIntBig count = layer.GetFeatureCount(FALSE);
        if (count < 0 || count > FlatGeobufIndexedFeatures) {
            options.push_back("SPATIAL_INDEX=NO");
            note("layer " + Quoted(name) + ": written without a spatial index: " +
                 (count < 0 ? std::string("its features are not counted beforehand")
                            : std::to_string(count) + " features") +
                 ", whose index GDAL would build in memory");
        }
    }
    std::vector<char*> optionPointers;
    for (std::string& option : options) {
        optionPointers.push_back(option.data());
    }
    optionPointers.push_back(nullptr);
    OGRwkbGeometryType geometryType = layer.GetGeomType();
    if (!curves) {
        geometryType = OGR_GT_GetLinear(geometryType);
    }
    const OGRwkbGeometryType flat = wkbFlatten(geometryType);
    if (sourceDriver == "ESRI Shapefile" && driverName != "ESRI Shapefile" &&
        (flat == wkbPolygon || flat == wkbLineString)) {
        geometryType = OGR_GT_GetCollection(geometryType);
        made.PromoteTo = geometryType;
    }
    made.Layer = written.CreateLayer(name.c_str(), table ? nullptr : &target,
                                     table ? wkbNone : geometryType, optionPointers.data());
    if (made.Layer == nullptr) {
        throw ELayerError("cannot create layer " + Quoted(name) + " in " + Quoted(output) +
                          GdalReason());
    }
    OGRLayer& out = *made.Layer;
    if (layer.GetStyleTable() != nullptr) {
        out.SetStyleTable(layer.GetStyleTable());
    }
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
        if (out.CreateField(definition->GetFieldDefn(i)) != OGRERR_NONE) {
            throw ELayerError("cannot create field " +
                              Quoted(definition->GetFieldDefn(i)->GetNameRef()) + " of layer " +
                              Quoted(name) + GdalReason());
        }
    }
    for (int i = 1; i < definition->GetGeomFieldCount(); ++i) {
        OGRGeomFieldDefn field(definition->GetGeomFieldDefn(i));
        field.SetSpatialRef(&target);
        if (out.CreateGeomField(&field) != OGRERR_NONE) {
            throw ELayerError("cannot create geometry field " + Quoted(field.GetNameRef()) +
                              " of layer " + Quoted(name) + GdalReason());
        }
    }
    // The fields by place: a driver may change their names (a Shapefile's ten letters).
    OGRFeatureDefn* outDefinition = out.GetLayerDefn();
    made.FieldMap.assign(static_cast<std::size_t>(definition->GetFieldCount()), -1);
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
        made.FieldMap[static_cast<std::size_t>(i)] =
            outDefinition->GetFieldCount() == definition->GetFieldCount()
                ? i
                : outDefinition->GetFieldIndex(definition->GetFieldDefn(i)->GetNameRef());
    }
    if (!table && outDefinition->GetGeomFieldCount() == 0) {
        throw ELayerError(driverName +
                          " holds no geometry: only the layers' fields would be written; to "
                          "convert a table of coordinates use column mode (geodatum-convert "
                          "--from A --to B in.csv out.csv)");
    }
    if (plan.Parent != nullptr) {
        OGRFieldDefn parentName(plan.ParentName.c_str(), OFTString);
        if (out.CreateField(&parentName) != OGRERR_NONE) {
            throw ELayerError("cannot create field " + Quoted(plan.ParentName) + " of layer " +
                              Quoted(name) + GdalReason());
        }
        made.ParentNameField = outDefinition->GetFieldIndex(plan.ParentName.c_str());
    }
    if (settings.Compare && !table) {
        OGRFieldDefn distance(std::string(DistanceColumnName).c_str(), OFTReal);
        if (out.CreateField(&distance) != OGRERR_NONE) {
            throw ELayerError("cannot create field " + Quoted(DistanceColumnName) + " of layer " +
                              Quoted(name) + GdalReason());
        }
        made.DistanceField = outDefinition->GetFieldCount() - 1;
    }
    return made;
}

} // namespace geodatum
