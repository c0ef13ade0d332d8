// The conversion of GIS layers: OGR reads and writes the features, our converters move the
// vertices, and the output is written beside its final name and renamed into place at the end.
#include "layers/layer_conversion.h"

#include "layers/vector_dataset.h"

#include "official/number_text.h"
#include "official/official_converter.h"
#include "official/official_error.h"
#include "official/systems.h"
#include "official/table_method.h"

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace geodatum {

namespace {

namespace fs = std::filesystem;

struct TDatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};
using TDataset = std::unique_ptr<GDALDataset, TDatasetCloser>;

struct TFeatureDeleter {
    void operator()(OGRFeature* feature) const { OGRFeature::DestroyFeature(feature); }
};
using TFeature = std::unique_ptr<OGRFeature, TFeatureDeleter>;

// GDAL's messages go into our errors, never to standard error on their own.
class TQuietGdal {
public:
    TQuietGdal() { CPLPushErrorHandler(CPLQuietErrorHandler); }
    ~TQuietGdal() { CPLPopErrorHandler(); }
    TQuietGdal(const TQuietGdal&) = delete;
    TQuietGdal& operator=(const TQuietGdal&) = delete;
};

// GDAL's last message as the end of one of ours: ": reason", or nothing when it gave none.
std::string GdalReason() {
    const std::string reason = CPLGetLastErrorMsg();
    return reason.empty() ? std::string() : ": " + reason;
}

// The WGS 84 that KML and GPX hold by definition.
constexpr int Wgs84Code = 4326;

std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

// The EPSG code a layer declares: 0 when it declares no system, -1 when its system matches no
// EPSG code; name receives the system's name. A system without the code written in it is matched
// against PROJ's database (a Shapefile's .prj rarely names its code).
int DeclaredCode(OGRLayer& layer, std::string& name) {
    const OGRSpatialReference* declared = layer.GetSpatialRef();
    if (declared == nullptr) {
        return 0;
    }
    OGRSpatialReference system(*declared);
    name = system.GetName() != nullptr ? system.GetName() : "";
    system.AutoIdentifyEPSG();
    const char* authority = system.GetAuthorityName(nullptr);
    const char* code = system.GetAuthorityCode(nullptr);
    if (authority != nullptr && code != nullptr && EQUAL(authority, "EPSG")) {
        return std::atoi(code);
    }
    int count = 0;
    int* confidences = nullptr;
    OGRSpatialReferenceH* matches = system.FindMatches(nullptr, &count, &confidences);
    int found = -1; // a declared system without a code
    if (count > 0 && confidences[0] >= 90) {
        const auto* match = OGRSpatialReference::FromHandle(matches[0]);
        authority = match->GetAuthorityName(nullptr);
        code = match->GetAuthorityCode(nullptr);
        if (authority != nullptr && code != nullptr && EQUAL(authority, "EPSG")) {
            found = std::atoi(code);
        }
    }
    OSRFreeSRSArray(matches);
    CPLFree(confidences);
    return found;
}

// Calls visit(x, y, z) for every vertex of a geometry in one fixed order, and stores what it
// leaves in x, y and z (z only for a geometry with heights). Curves give their control points.
template <typename TVisit> void ForEachVertex(OGRGeometry& geometry, TVisit& visit) {
    const bool heights = geometry.Is3D() != 0;
    if (auto* point = dynamic_cast<OGRPoint*>(&geometry)) {
        if (point->IsEmpty()) {
            return;
        }
        double x = point->getX();
        double y = point->getY();
        double z = point->getZ();
        visit(x, y, z);
        point->setX(x);
        point->setY(y);
        if (heights) {
            point->setZ(z);
        }
    } else if (auto* curve = dynamic_cast<OGRSimpleCurve*>(&geometry)) {
        for (int i = 0; i < curve->getNumPoints(); ++i) {
            double x = curve->getX(i);
            double y = curve->getY(i);
            double z = curve->getZ(i);
            visit(x, y, z);
            if (heights) {
                curve->setPoint(i, x, y, z);
            } else {
                curve->setPoint(i, x, y);
            }
        }
    } else if (auto* compound = dynamic_cast<OGRCompoundCurve*>(&geometry)) {
        for (int i = 0; i < compound->getNumCurves(); ++i) {
            ForEachVertex(*compound->getCurve(i), visit);
        }
    } else if (auto* polygon = dynamic_cast<OGRCurvePolygon*>(&geometry)) {
        if (polygon->getExteriorRingCurve() != nullptr) {
            ForEachVertex(*polygon->getExteriorRingCurve(), visit);
        }
        for (int i = 0; i < polygon->getNumInteriorRings(); ++i) {
            ForEachVertex(*polygon->getInteriorRingCurve(i), visit);
        }
    } else if (auto* collection = dynamic_cast<OGRGeometryCollection*>(&geometry)) {
        for (int i = 0; i < collection->getNumGeometries(); ++i) {
            ForEachVertex(*collection->getGeometryRef(i), visit);
        }
    } else if (auto* surface = dynamic_cast<OGRPolyhedralSurface*>(&geometry)) {
        for (int i = 0; i < surface->getNumGeometries(); ++i) {
            ForEachVertex(*surface->getGeometryRef(i), visit);
        }
    } else {
        throw ELayerError(std::string("geometry type ") + geometry.getGeometryName() +
                          " is not supported");
    }
}

// The converter of one source system, and how its points are laid in x and y.
struct TSourceConverter {
    std::string Label;
    // Geographic: latitude is y, longitude x; projected: easting x, northing y.
    bool Geographic = true;
    bool TargetGeographic = true;
    std::optional<TOfficialConverter> Official;
    std::optional<TTableRoute> Route; // --method table
};

// A layer to convert.
struct TLayerPlan {
    OGRLayer* Source = nullptr;
    TSourceConverter* Converter = nullptr;
};

// The output under its temporary name beside the final one, removed unless committed. A
// Shapefile's side files share the temporary stem and are renamed with it.
class TPendingOutput {
public:
    explicit TPendingOutput(const fs::path& final) : m_final(final) {
        const fs::path folder = final.has_parent_path() ? final.parent_path() : fs::path(".");
        m_tempStem = "." + final.stem().string() + ".geodatum-" + std::to_string(::getpid());
        m_temp = folder / (m_tempStem + final.extension().string());
        m_folder = folder;
    }
    ~TPendingOutput() {
        if (!m_committed) {
            Discard();
        }
    }
    TPendingOutput(const TPendingOutput&) = delete;
    TPendingOutput& operator=(const TPendingOutput&) = delete;

    const fs::path& TempPath() const { return m_temp; }

    // Renames every file of the temporary stem to the final stem, after removing the final
    // stem's side files the new dataset does not have (an older Shapefile's .cpg).
    void Commit() {
        std::error_code error;
        if (fs::is_directory(m_temp)) {
            const fs::path old = m_folder / (m_tempStem + ".old");
            const bool hadOld = fs::exists(m_final);
            if (hadOld) {
                fs::rename(m_final, old);
            }
            fs::rename(m_temp, m_final);
            if (hadOld) {
                fs::remove_all(old, error);
            }
            m_committed = true;
            return;
        }
        const std::vector<std::string> made = SideFiles(m_tempStem);
        const std::string finalStem = m_final.stem().string();
        // Only a Shapefile owns the files beside it; any other output's neighbours (an input
        // Shapefile of the same name) are left alone.
        if (LowerExtension(m_final) == ".shp") {
            for (const std::string& suffix : SideFiles(finalStem)) {
                if (IsShapefilePart(suffix) &&
                    std::find(made.begin(), made.end(), suffix) == made.end()) {
                    fs::remove(m_folder / (finalStem + suffix), error);
                }
            }
        }
        // The main file last: a reader finds the side files in place when it appears.
        for (const std::string& suffix : made) {
            if (suffix != m_final.extension().string()) {
                fs::rename(m_folder / (m_tempStem + suffix), m_folder / (finalStem + suffix));
            }
        }
        fs::rename(m_temp, m_final);
        m_committed = true;
    }

    void Discard() noexcept {
        std::error_code error;
        if (fs::is_directory(m_temp, error)) {
            fs::remove_all(m_temp, error);
            return;
        }
        try {
            for (const std::string& suffix : SideFiles(m_tempStem)) {
                fs::remove(m_folder / (m_tempStem + suffix), error);
            }
        } catch (...) {
            // Nothing more can be removed.
        }
    }

private:
    // The suffixes (".shp", ".dbf", "-wal") of the files named stem + suffix in the folder.
    std::vector<std::string> SideFiles(const std::string& stem) const {
        std::vector<std::string> suffixes;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(m_folder, error)) {
            const std::string name = entry.path().filename().string();
            if (name.size() > stem.size() && name.starts_with(stem) &&
                (name[stem.size()] == '.' || name[stem.size()] == '-')) {
                suffixes.push_back(name.substr(stem.size()));
            }
        }
        return suffixes;
    }

    static bool IsShapefilePart(std::string suffix) {
        std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        for (const std::string_view part :
             {".shp", ".shx", ".dbf", ".prj", ".cpg", ".qix", ".sbn", ".sbx"}) {
            if (suffix == part) {
                return true;
            }
        }
        return false;
    }

    fs::path m_final;
    fs::path m_folder;
    fs::path m_temp;
    std::string m_tempStem;
    bool m_committed = false;
};

// The driver named by Format, or by the output's extension (a folder: Shapefiles).
GDALDriver* OutputDriver(const std::string& output, const std::string& format) {
    std::string name = format;
    if (name.empty()) {
        const std::string extension = LowerExtension(output);
        for (const auto& [known, driver] : VectorDrivers) {
            if (extension == known) {
                name = driver;
            }
        }
        if (name.empty()) {
            throw ELayerError("cannot tell the format of " + Quoted(output) +
                              " from its extension: use .gpkg, .shp, .geojson, .json, .kml, "
                              ".gpx or .fgb, or give --format DRIVER");
        }
    }
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(name.c_str());
    if (driver == nullptr || driver->GetMetadataItem(GDAL_DCAP_VECTOR) == nullptr ||
        driver->GetMetadataItem(GDAL_DCAP_CREATE) == nullptr) {
        throw ELayerError("GDAL has no driver " + Quoted(name) + " that writes vector datasets");
    }
    return driver;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// "feature 7": the feature's id, or its place in the layer when it has none.
std::string FeatureLabel(const OGRFeature& feature, std::int64_t place) {
    const GIntBig id = feature.GetFID();
    return "feature " + std::to_string(id != OGRNullFID ? id : place);
}

// Counts of the vertices of one layer by operation (its index; 0 for the table's rows).
using TVertexCounts = std::map<std::uint16_t, std::int64_t>;

// Features waiting for their vertices to be converted: the vertices of many features go through
// the converter in one call, as column mode's records do, and memory stays bounded by the batch
// and the largest feature.
class TFeatureBatch {
public:
    // A batch is converted once it holds this many vertices or features.
    static constexpr std::size_t MaxVertices = 4096;
    static constexpr std::size_t MaxFeatures = 512;

    explicit TFeatureBatch(TSourceConverter& converter) : m_converter(converter) {}

    // Takes a feature whose geometries are those of the output (linearised if need be), and
    // notes its vertices. The label names it in messages ("feature 7").
    void Add(TFeature feature, std::string label) {
        const std::size_t begin = m_points.size();
        for (int i = 0; i < feature->GetGeomFieldCount(); ++i) {
            if (OGRGeometry* geometry = feature->GetGeomFieldRef(i)) {
                const bool heights = geometry->Is3D() != 0;
                auto collect = [&](double& x, double& y, double& z) {
                    const double height = heights ? z : 0.0;
                    m_points.push_back(m_converter.Geographic ? TOfficialPoint{y, x, height}
                                                              : TOfficialPoint{x, y, height});
                    m_heights.push_back(heights);
                };
                ForEachVertex(*geometry, collect);
            }
        }
        m_features.push_back({std::move(feature), std::move(label), begin, m_points.size()});
    }

    bool Full() const { return m_points.size() >= MaxVertices || m_features.size() >= MaxFeatures; }

    // Converts every vertex waiting, then hands each feature in order to write, its vertices
    // stored back, or to refuse with the reason of its first vertex not converted (as
    // TOfficialConverter::FailureMessage or the table's reason). counts receives the vertices of
    // the features written, by operation (0 for the table's rows).
    template <typename TWrite, typename TRefuse>
    void Flush(TVertexCounts& counts, TWrite write, TRefuse refuse) {
        ConvertPoints();
        for (TWaiting& waiting : m_features) {
            std::size_t failed = waiting.End;
            for (std::size_t i = waiting.Begin; i < waiting.End && failed == waiting.End; ++i) {
                if (m_used[i] == NoOperation) {
                    failed = i;
                }
            }
            if (failed != waiting.End) {
                refuse(*waiting.Feature, waiting.Label,
                       m_converter.Official
                           ? m_converter.Official->FailureMessage(failed, m_points[failed])
                           : m_tableFailures.at(failed));
                continue;
            }
            std::size_t next = waiting.Begin;
            auto store = [&](double& x, double& y, double& z) {
                const TOfficialPoint& point = m_points[next];
                ++counts[m_used[next]];
                ++next;
                x = m_converter.TargetGeographic ? point.Second : point.First;
                y = m_converter.TargetGeographic ? point.First : point.Second;
                z = point.Height;
            };
            for (int i = 0; i < waiting.Feature->GetGeomFieldCount(); ++i) {
                if (OGRGeometry* geometry = waiting.Feature->GetGeomFieldRef(i)) {
                    ForEachVertex(*geometry, store);
                }
            }
            write(*waiting.Feature, waiting.Label);
        }
        m_features.clear();
        m_points.clear();
        m_heights.clear();
        m_tableFailures.clear();
    }

private:
    struct TWaiting {
        TFeature Feature;
        std::string Label;
        std::size_t Begin; // its vertices in m_points
        std::size_t End;
    };

    void ConvertPoints() {
        m_used.assign(m_points.size(), NoOperation);
        if (m_converter.Official) {
            m_converter.Official->Convert(m_points, m_used);
            return;
        }
        for (std::size_t i = 0; i < m_points.size(); ++i) {
            TOfficialPoint& point = m_points[i];
            try {
                const TGeoPoint result = TransformByTable(
                    *m_converter.Route, TGeoPoint{point.First, point.Second, point.Height},
                    m_heights[i]);
                point = {static_cast<double>(result.Latitude),
                         static_cast<double>(result.Longitude), static_cast<double>(result.Height)};
                m_used[i] = 0;
            } catch (const std::exception& failure) {
                m_tableFailures[i] = "the table's rows cannot convert the point latitude " +
                                     ShortestText(point.First) + ", longitude " +
                                     ShortestText(point.Second) + ": " + failure.what();
            }
        }
    }

    TSourceConverter& m_converter;
    std::vector<TWaiting> m_features;
    std::vector<TOfficialPoint> m_points;
    std::vector<bool> m_heights; // the vertex's geometry has heights
    std::vector<std::uint16_t> m_used;
    std::map<std::size_t, std::string> m_tableFailures;
};

std::string LayerReport(const std::string& layer, const TVertexCounts& counts,
                        const TSourceConverter& converter) {
    std::int64_t total = 0;
    for (const auto& [operation, count] : counts) {
        total += count;
    }
    std::string text = "layer " + Quoted(layer) + ": " + std::to_string(total) +
                       (total == 1 ? " vertex" : " vertices") + "\n";
    for (const auto& [operation, count] : counts) {
        text += "  " + std::to_string(count) + " by ";
        if (!converter.Official) {
            text += "the table's rows (abridged Molodensky)";
        } else {
            const TOperationInfo& info = converter.Official->Operations()[operation];
            text += info.Code + " (" + info.Name + ")";
        }
        text += "\n";
    }
    return text;
}

} // namespace

TLayerRun ConvertLayers(const std::string& input, const std::string& output,
                        const TLayerSettings& settings, const TProjPaths& paths) {
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    TQuietGdal quiet;

    if (SameFile(input, output)) {
        throw ELayerError("OUTPUT " + Quoted(output) + " is INPUT " + Quoted(input) +
                          ": the input is never written");
    }
    TDataset source(GDALDataset::FromHandle(
        GDALOpenEx(input.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
    if (!source) {
        throw ELayerError("cannot read " + Quoted(input) + " as a vector dataset" + GdalReason());
    }

    // The layers, each with the converter of its system.
    std::vector<OGRLayer*> selected;
    if (settings.Layers.empty()) {
        for (int i = 0; i < source->GetLayerCount(); ++i) {
            selected.push_back(source->GetLayer(i));
        }
    } else {
        for (const std::string& name : settings.Layers) {
            OGRLayer* layer = source->GetLayerByName(name.c_str());
            if (layer == nullptr) {
                std::string known;
                for (int i = 0; i < source->GetLayerCount(); ++i) {
                    known += (i == 0 ? "" : ", ") + Quoted(source->GetLayer(i)->GetName());
                }
                throw ELayerError(Quoted(input) + " has no layer " + Quoted(name) +
                                  (known.empty() ? "" : "; its layers: " + known));
            }
            selected.push_back(layer);
        }
    }
    if (selected.empty()) {
        throw ELayerError(Quoted(input) + " holds no layer");
    }

    const std::optional<TSystemName> from =
        settings.From ? FindSystemName(*settings.From) : std::nullopt;
    if (settings.From && !from) {
        TProjContext context(paths);
        DescribeSystem(context, *settings.From); // throws the unknown system's message
        throw ELayerError("unknown system " + Quoted(*settings.From));
    }
    std::map<int, std::unique_ptr<TSourceConverter>> converters;
    std::vector<TLayerPlan> plans;
    int targetCode = 0;
    for (OGRLayer* layer : selected) {
        const std::string name = layer->GetName();
        if (layer->GetLayerDefn()->GetGeomFieldCount() == 0) {
            throw ELayerError("layer " + Quoted(name) + " has no geometry");
        }
        std::string declaredName;
        const int declared = DeclaredCode(*layer, declaredName);
        int code = 0;
        std::string label;
        if (from) {
            if (declared > 0 && declared != from->EpsgCode) {
                throw ELayerError(
                    "layer " + Quoted(name) + " declares EPSG:" + std::to_string(declared) + " (" +
                    declaredName + "), not " + from->Label +
                    " (EPSG:" + std::to_string(from->EpsgCode) + ") given with --from");
            }
            code = from->EpsgCode;
            label = from->Label;
        } else if (declared > 0) {
            code = declared;
            label = "EPSG:" + std::to_string(declared);
        } else {
            throw ELayerError("layer " + Quoted(name) +
                              (declared < 0
                                   ? " declares a system with no EPSG code (" + declaredName + ")"
                                   : " declares no system") +
                              ": give it with --from");
        }
        auto& converter = converters[code];
        if (!converter) {
            converter = std::make_unique<TSourceConverter>();
            converter->Label = label;
            TProjContext context(paths);
            const TSystemInfo info = DescribeSystem(context, label);
            converter->Geographic = info.Kind == TSystemKind::Geographic;
            if (settings.Method == TSystemsMethod::Table) {
                converter->Route = FindTableRoute(label, settings.To);
                const std::optional<int> to = EpsgCodeOf(settings.To);
                targetCode = to ? *to : 0;
            } else {
                converter->Official.emplace(std::move(context), label, settings.To);
                targetCode = converter->Official->Target().EpsgCode;
                converter->TargetGeographic =
                    converter->Official->Target().Kind == TSystemKind::Geographic;
            }
        }
        plans.push_back({layer, converter.get()});
    }

    GDALDriver* driver = OutputDriver(output, settings.Format);
    const std::string driverName = driver->GetDescription();
    if ((driverName == "KML" || driverName == "LIBKML" || driverName == "GPX") &&
        targetCode != Wgs84Code) {
        throw ELayerError(driverName +
                          " holds WGS 84 coordinates only (EPSG:4326): convert to "
                          "WGS84 with --to, not to " +
                          settings.To);
    }
    // A GPX's route_points and track_points repeat its routes' and tracks' vertices: written to a
    // GPX they would make every route and track again, after the tracks, where GPX allows none.
    if (driverName == "GPX" && settings.Layers.empty() &&
        std::string_view(source->GetDriverName()) == "GPX") {
        std::erase_if(plans, [](const TLayerPlan& plan) {
            const std::string_view name = plan.Source->GetName();
            return name == "route_points" || name == "track_points";
        });
    }
    const bool singleLayer = driverName == "GeoJSON" || driverName == "FlatGeobuf" ||
                             (driverName == "ESRI Shapefile" && LowerExtension(output) == ".shp");
    if (singleLayer && plans.size() > 1) {
        throw ELayerError(Quoted(output) + " holds one layer and " + Quoted(input) + " has " +
                          std::to_string(plans.size()) + ": choose one with --layer");
    }
    OGRSpatialReference target;
    if (target.importFromEPSG(targetCode) != OGRERR_NONE) {
        throw ELayerError("GDAL does not know EPSG:" + std::to_string(targetCode) + GdalReason());
    }
    target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);

    TPendingOutput pending(output);
    TDataset written(driver->Create(pending.TempPath().c_str(), 0, 0, 0, GDT_Unknown, nullptr));
    if (!written) {
        throw ELayerError("cannot create " + Quoted(output) + GdalReason());
    }
    const bool keepIds = driverName == "GPKG" && std::string(source->GetDriverName()) == "GPKG";
    const bool curves = written->TestCapability(ODsCCurveGeometries) != 0;
    const bool transactions = written->TestCapability(ODsCTransactions) != 0;

    std::int64_t total = 0;
    for (const TLayerPlan& plan : plans) {
        const GIntBig count = plan.Source->GetFeatureCount(FALSE);
        total = count < 0 || total < 0 ? -1 : total + count;
    }

    TLayerRun run;
    for (const TLayerPlan& plan : plans) {
        OGRLayer& layer = *plan.Source;
        const std::string name = layer.GetName();
        OGRFeatureDefn* definition = layer.GetLayerDefn();
        std::vector<std::string> options;
        if (driverName == "GPKG") {
            if (std::string(layer.GetFIDColumn()).size() > 0) {
                options.push_back(std::string("FID=") + layer.GetFIDColumn());
            }
            if (std::string(layer.GetGeometryColumn()).size() > 0) {
                options.push_back(std::string("GEOMETRY_NAME=") + layer.GetGeometryColumn());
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
        OGRLayer* out =
            written->CreateLayer(name.c_str(), &target, geometryType, optionPointers.data());
        if (out == nullptr) {
            throw ELayerError("cannot create layer " + Quoted(name) + " in " + Quoted(output) +
                              GdalReason());
        }
        for (int i = 0; i < definition->GetFieldCount(); ++i) {
            if (out->CreateField(definition->GetFieldDefn(i)) != OGRERR_NONE) {
                throw ELayerError("cannot create field " +
                                  Quoted(definition->GetFieldDefn(i)->GetNameRef()) + " of layer " +
                                  Quoted(name) + GdalReason());
            }
        }
        for (int i = 1; i < definition->GetGeomFieldCount(); ++i) {
            OGRGeomFieldDefn field(definition->GetGeomFieldDefn(i));
            field.SetSpatialRef(&target);
            if (out->CreateGeomField(&field) != OGRERR_NONE) {
                throw ELayerError("cannot create geometry field " + Quoted(field.GetNameRef()) +
                                  " of layer " + Quoted(name) + GdalReason());
            }
        }
        // The fields by place: a driver may change their names (a Shapefile's ten letters).
        OGRFeatureDefn* outDefinition = out->GetLayerDefn();
        std::vector<int> fieldMap(static_cast<std::size_t>(definition->GetFieldCount()), -1);
        for (int i = 0; i < definition->GetFieldCount(); ++i) {
            fieldMap[static_cast<std::size_t>(i)] =
                outDefinition->GetFieldCount() == definition->GetFieldCount()
                    ? i
                    : outDefinition->GetFieldIndex(definition->GetFieldDefn(i)->GetNameRef());
        }
        if (transactions && written->StartTransaction() != OGRERR_NONE) {
            throw ELayerError("cannot write " + Quoted(output) + GdalReason());
        }
        TVertexCounts counts;
        TFeatureBatch batch(*plan.Converter);
        const auto write = [&](OGRFeature& feature, const std::string& label) {
            if (out->CreateFeature(&feature) != OGRERR_NONE) {
                throw ELayerError("cannot write layer " + Quoted(name) + ", " + label + " to " +
                                  Quoted(output) + GdalReason());
            }
        };
        const auto refuse = [&](OGRFeature&, const std::string& label, const std::string& why) {
            const std::string message = "layer " + Quoted(name) + ", " + label + ": " + why;
            if (!settings.KeepGoing) {
                throw ELayerError(message);
            }
            ++run.LeftOut;
            if (settings.Message) {
                settings.Message(message);
            }
        };
        layer.ResetReading();
        std::int64_t place = 0;
        for (TFeature feature(layer.GetNextFeature()); feature;
             feature.reset(layer.GetNextFeature())) {
            if (settings.Stop != nullptr && settings.Stop->load() != 0) {
                run.Interrupted = true;
                return run;
            }
            ++place;
            ++run.Features;
            std::string label = FeatureLabel(*feature, place);
            TFeature copy(OGRFeature::CreateFeature(outDefinition));
            if (copy->SetFrom(feature.get(), fieldMap.data(), TRUE) != OGRERR_NONE) {
                throw ELayerError("layer " + Quoted(name) + ", " + label +
                                  ": cannot copy its fields" + GdalReason());
            }
            if (keepIds) {
                copy->SetFID(feature->GetFID());
            }
            for (int i = 0; i < copy->GetGeomFieldCount(); ++i) {
                OGRGeometry* geometry = copy->GetGeomFieldRef(i);
                if (geometry != nullptr && !curves && geometry->hasCurveGeometry()) {
                    copy->SetGeomFieldDirectly(i, geometry->getLinearGeometry());
                }
            }
            batch.Add(std::move(copy), std::move(label));
            if (batch.Full()) {
                batch.Flush(counts, write, refuse);
                if (settings.Progress) {
                    settings.Progress(run.Features, total);
                }
            }
        }
        batch.Flush(counts, write, refuse);
        if (transactions && written->CommitTransaction() != OGRERR_NONE) {
            throw ELayerError("cannot write " + Quoted(output) + GdalReason());
        }
        run.Report += LayerReport(name, counts, *plan.Converter);
        if (settings.Progress) {
            settings.Progress(run.Features, total);
        }
    }
    CPLErrorReset();
    written->FlushCache(true);
    written.reset();
    if (CPLGetLastErrorType() == CE_Failure || CPLGetLastErrorType() == CE_Fatal) {
        throw ELayerError("cannot write " + Quoted(output) + GdalReason());
    }
    // A stop that came while the layers were closed (GeoPackage builds its spatial index then)
    // still leaves the older output in place.
    if (settings.Stop != nullptr && settings.Stop->load() != 0) {
        run.Interrupted = true;
        return run;
    }
    try {
        pending.Commit();
    } catch (const fs::filesystem_error& error) {
        throw ELayerError("cannot move the new dataset to " + Quoted(output) + ": " +
                          error.code().message());
    }
    return run;
}

} // namespace geodatum
