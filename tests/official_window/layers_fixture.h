// GIS datasets for the official window's tests: the build tree's layers module, and a GeoPackage
// made with GDAL's API.
#pragma once

#include "layers/load_layers.h"

#include <gdal_priv.h>
#include <gtest/gtest.h>
#include <ogrsf_frmts.h>

#include <string>
#include <vector>

namespace geodatum::testing {

// The build tree's module: the program's loader looks beside the program, not beside a test.
inline const TLayersModule& BuildTreeLayers() {
    static const TLayersModule module = OpenLayersModule(GEODATUM_LAYERS_MODULE_PATH);
    return module;
}

// A layer of features in system epsg, each given as WKT, with a text field.
inline void MakeGeoPackage(const std::string& path, int epsg, const std::string& layerName,
                           const std::vector<std::string>& wkts) {
    GDALAllRegister();
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName("GPKG");
    ASSERT_NE(driver, nullptr);
    GDALDataset* dataset = driver->Create(path.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    ASSERT_NE(dataset, nullptr) << path;
    OGRSpatialReference system;
    ASSERT_EQ(system.importFromEPSG(epsg), OGRERR_NONE);
    system.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    OGRLayer* layer = dataset->CreateLayer(layerName.c_str(), &system, wkbUnknown, nullptr);
    ASSERT_NE(layer, nullptr);
    OGRFieldDefn nameField("name", OFTString);
    ASSERT_EQ(layer->CreateField(&nameField), OGRERR_NONE);
    int number = 0;
    for (const std::string& wkt : wkts) {
        OGRFeature* feature = OGRFeature::CreateFeature(layer->GetLayerDefn());
        feature->SetField("name", ("f" + std::to_string(++number)).c_str());
        OGRGeometry* geometry = nullptr;
        ASSERT_EQ(OGRGeometryFactory::createFromWkt(wkt.c_str(), nullptr, &geometry), OGRERR_NONE)
            << wkt;
        feature->SetGeometryDirectly(geometry);
        ASSERT_EQ(layer->CreateFeature(feature), OGRERR_NONE);
        OGRFeature::DestroyFeature(feature);
    }
    GDALClose(dataset);
}

} // namespace geodatum::testing
