// Reading GIS datasets back in the layer tests, through GDAL's API: vertices in the order OGR
// stores them, a layer's declared EPSG code and its fields.
#pragma once

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace geodatum {

struct Vertex {
    double X;
    double Y;
    double Z;
};

// The vertices of a geometry: points of a curve, else the sub-geometries (rings of a polygon,
// members of a collection) in turn.
inline void CollectVertices(OGRGeometryH geometry, std::vector<Vertex>& out) {
    const int parts = OGR_G_GetGeometryCount(geometry);
    for (int i = 0; i < parts; ++i) {
        CollectVertices(OGR_G_GetGeometryRef(geometry, i), out);
    }
    for (int i = 0; parts == 0 && i < OGR_G_GetPointCount(geometry); ++i) {
        Vertex v{};
        OGR_G_GetPoint(geometry, i, &v.X, &v.Y, &v.Z);
        out.push_back(v);
    }
}

// The EPSG code of the layer's system, 0 when it declares none that matches one.
inline int DeclaredEpsg(const OGRLayer& layer) {
    const OGRSpatialReference* system = const_cast<OGRLayer&>(layer).GetSpatialRef();
    if (system == nullptr) {
        return 0;
    }
    OGRSpatialReference copy(*system);
    copy.AutoIdentifyEPSG();
    const char* code = copy.GetAuthorityCode(nullptr);
    return code != nullptr ? std::atoi(code) : 0;
}

// The layer's fields, names and types in order.
inline std::vector<std::pair<std::string, OGRFieldType>> FieldTypes(OGRLayer& layer) {
    std::vector<std::pair<std::string, OGRFieldType>> fields;
    OGRFeatureDefn* definition = layer.GetLayerDefn();
    for (int i = 0; i < definition->GetFieldCount(); ++i) {
        fields.emplace_back(definition->GetFieldDefn(i)->GetNameRef(),
                            definition->GetFieldDefn(i)->GetType());
    }
    return fields;
}

} // namespace geodatum
