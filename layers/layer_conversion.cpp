// The conversion of GIS layers: OGR reads and writes the features, our converters move the
// vertices, and the output is written beside its final name and renamed into place at the end.
#include "layers/layer_conversion.h"

#include "layers/dataset_files.h"
#include "layers/gdal_messages.h"
#include "layers/gpkg_spatial_index.h"
#include "layers/layer_error.h"
#include "layers/value_checks.h"
#include "layers/vector_dataset.h"

#include "official/geodesic_distance.h"
#include "official/number_text.h"
#include "official/official_converter.h"
#include "official/official_error.h"
#include "official/official_listing.h"
#include "official/systems.h"
#include "official/table_method.h"
#include "platform/safe_output.h"

#include <cpl_error.h>
#include <cpl_string.h>
#include <gdal_priv.h>
#include <ogr_geometry.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <string_view>
#include <system_error>
#include <thread>
#include <tuple>
#include <utility>

#include <fcntl.h>
#include <iconv.h>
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

// GDAL's last message as the end of one of ours: ": reason", or nothing when it gave none.
std::string GdalReason() {
    std::string reason = CPLGetLastErrorMsg();
    // Some drivers end theirs with a line break; ours end the line themselves.
    while (!reason.empty() && std::isspace(static_cast<unsigned char>(reason.back())) != 0) {
        reason.pop_back();
    }
    return reason.empty() ? std::string() : ": " + reason;
}

// The WGS 84 that KML and GPX hold by definition.
constexpr int Wgs84Code = 4326;

// GDAL's FlatGeobuf writer keeps an index item of 150 to 200 bytes for every feature in memory
// until the layer is closed: past this many features (about 100 MB) a layer is written without
// its index (bench/layers_scale_bench.sh, FORMAT=fgb).
constexpr GIntBig FlatGeobufIndexedFeatures = 500000;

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
    bool ByTable = false;                       // the table's rows give the coordinates written
    std::optional<TOfficialConverter> Official; // the official method, or Compare
    std::optional<TTableRoute> Route;           // the table's method, or Compare
    std::optional<TGeodesicDistance> Geodesic;  // Compare: on the target's ellipsoid
};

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

// Whether a file's suffix (".dbf") is one a Shapefile owns.
bool IsShapefilePart(std::string suffix) {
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

// The driver named by Format, or by the output's extension; a name without one is a folder of
// Shapefiles when the input is a folder or the name one already.
GDALDriver* OutputDriver(const std::string& input, const std::string& output,
                         const std::string& format) {
    std::string name = format;
    std::error_code error;
    if (name.empty() && fs::path(output).extension().empty() &&
        (fs::is_directory(input, error) || fs::is_directory(output, error))) {
        name = "ESRI Shapefile";
    }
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

    // distanceField is the output's field for Compare's distance, or -1.
    // converter is null for a table without geometry; envelopes asks for the envelope of each
    // feature converted (for a spatial index).
    TFeatureBatch(TSourceConverter* converter, int distanceField, bool envelopes)
        : m_converter(converter), m_distanceField(distanceField), m_envelopes(envelopes) {}

    // Takes a feature whose geometries are those of the output (linearised if need be), and
    // notes its vertices. The label names it in messages ("feature 7"). A feature refused
    // already (a value the output cannot hold) is handed on as refused, its vertices unread.
    void Add(TFeature feature, std::string label, std::optional<std::string> refused = {}) {
        const std::size_t begin = m_points.size();
        for (int i = 0; !refused && i < feature->GetGeomFieldCount(); ++i) {
            if (OGRGeometry* geometry = feature->GetGeomFieldRef(i)) {
                const bool heights = geometry->Is3D() != 0;
                auto collect = [&](double& x, double& y, double& z) {
                    const double height = heights ? z : 0.0;
                    m_points.push_back(m_converter->Geographic ? TOfficialPoint{y, x, height}
                                                               : TOfficialPoint{x, y, height});
                    m_heights.push_back(heights);
                };
                ForEachVertex(*geometry, collect);
            }
        }
        m_features.push_back({std::move(feature),
                              std::move(label),
                              begin,
                              m_points.size(),
                              std::move(refused),
                              false,
                              {}});
    }

    bool Full() const { return m_points.size() >= MaxVertices || m_features.size() >= MaxFeatures; }
    std::size_t Size() const { return m_features.size(); }

    // Converts every vertex waiting. On the reading thread when there is one: the converter is
    // used by one thread only.
    void Convert() {
        ConvertPoints();
        Settle();
    }

    // Once converted, hands each feature in order to write (with its envelope, or nullptr for
    // an empty or missing geometry), or to refuse with the reason of its first vertex not
    // converted (as TOfficialConverter::FailureMessage or the table's reason). counts receives
    // the vertices of the features written, by operation (0 for the table's rows), outside
    // those of them outside the area their operation describes.
    template <typename TWrite, typename TRefuse>
    void Deliver(TVertexCounts& counts, TVertexCounts& outside, TWrite write, TRefuse refuse) {
        for (const auto& [operation, count] : m_counts) {
            counts[operation] += count;
        }
        for (const auto& [operation, count] : m_outside) {
            outside[operation] += count;
        }
        for (TWaiting& waiting : m_features) {
            if (waiting.Failure) {
                refuse(*waiting.Feature, waiting.Label, *waiting.Failure);
            } else {
                write(*waiting.Feature, waiting.Label,
                      waiting.Indexed ? &waiting.Envelope : nullptr);
            }
        }
        m_features.clear();
    }

private:
    void ConvertPoints() {
        const std::size_t count = m_points.size();
        m_used.assign(count, NoOperation);
        if (count == 0) {
            return; // nothing to convert, perhaps nothing to convert with
        }
        m_distances.assign(m_converter->Geodesic ? count : 0, 0.0);
        std::vector<TOfficialPoint> table; // the table's answers
        std::vector<bool> tableFailed;
        if (m_converter->Route) {
            table = m_points;
            tableFailed.assign(count, false);
            for (std::size_t i = 0; i < count; ++i) {
                TOfficialPoint& point = table[i];
                try {
                    const TGeoPoint result = TransformByTable(
                        *m_converter->Route, TGeoPoint{point.First, point.Second, point.Height},
                        m_heights[i]);
                    point = {static_cast<double>(result.Latitude),
                             static_cast<double>(result.Longitude),
                             static_cast<double>(result.Height)};
                } catch (const std::exception& failure) {
                    tableFailed[i] = true;
                    m_failures[i] = "the table's rows cannot convert the point latitude " +
                                    ShortestText(point.First) + ", longitude " +
                                    ShortestText(point.Second) + ": " + failure.what();
                }
            }
        }
        if (m_converter->Official) {
            if (!m_converter->ByTable) {
                m_source = m_points; // where each lies, for the report
            }
            m_converter->Official->Convert(m_points, m_used);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (m_converter->Official && m_used[i] == NoOperation) {
                // Named before the table's reason; taken now, as the converter's next batch
                // forgets it.
                m_failures[i] = m_converter->Official->FailureMessage(i, m_points[i]);
                continue;
            }
            if (m_converter->Route && tableFailed[i]) {
                m_used[i] = NoOperation;
                continue;
            }
            if (m_converter->Geodesic) {
                m_distances[i] = m_converter->Geodesic->Metres(
                    table[i].First, table[i].Second, m_points[i].First, m_points[i].Second);
            }
            if (m_converter->ByTable) {
                m_points[i] = table[i];
                m_used[i] = 0;
            }
        }
    }

    struct TWaiting {
        TFeature Feature;
        std::string Label;
        std::size_t Begin; // its vertices in m_points
        std::size_t End;
        std::optional<std::string> Failure; // why it is not written
        bool Indexed = false;               // its geometry is neither missing nor empty
        OGREnvelope Envelope;               // the geometry's, converted, when Indexed
    };

    // Stores the converted vertices back into each feature that converted whole, with the
    // distance of Compare and the envelope; notes why each other one failed. On the converting
    // thread, so that the writing one only writes.
    void Settle() {
        for (TWaiting& waiting : m_features) {
            for (std::size_t i = waiting.Begin; i < waiting.End; ++i) {
                if (m_used[i] == NoOperation) {
                    waiting.Failure = m_failures.at(i);
                    break;
                }
            }
            if (waiting.Failure) {
                continue;
            }
            std::size_t next = waiting.Begin;
            auto store = [&](double& x, double& y, double& z) {
                const TOfficialPoint& point = m_points[next];
                ++m_counts[m_used[next]];
                if (!m_source.empty() &&
                    m_converter->Official->OutsideDescribedArea(m_used[next], m_source[next])) {
                    ++m_outside[m_used[next]];
                }
                ++next;
                x = m_converter->TargetGeographic ? point.Second : point.First;
                y = m_converter->TargetGeographic ? point.First : point.Second;
                z = point.Height;
            };
            for (int i = 0; i < waiting.Feature->GetGeomFieldCount(); ++i) {
                if (OGRGeometry* geometry = waiting.Feature->GetGeomFieldRef(i)) {
                    ForEachVertex(*geometry, store);
                }
            }
            if (m_distanceField >= 0 && waiting.End > waiting.Begin) {
                // The largest distance between the two methods over the feature's vertices.
                waiting.Feature->SetField(
                    m_distanceField,
                    *std::max_element(
                        m_distances.begin() + static_cast<std::ptrdiff_t>(waiting.Begin),
                        m_distances.begin() + static_cast<std::ptrdiff_t>(waiting.End)));
            }
            const OGRGeometry* geometry = waiting.Feature->GetGeometryRef();
            if (m_envelopes && geometry != nullptr && !geometry->IsEmpty()) {
                waiting.Indexed = true;
                geometry->getEnvelope(&waiting.Envelope);
            }
        }
        m_points = {};
        m_source = {};
        m_heights = {};
        m_used = {};
        m_distances = {};
        m_failures.clear();
    }

    TSourceConverter* m_converter;
    int m_distanceField;
    bool m_envelopes;
    TVertexCounts m_counts;          // the vertices of the features converted whole, by operation
    TVertexCounts m_outside;         // of them, outside the area their operation describes
    std::vector<double> m_distances; // Compare: metres between the two answers of each vertex
    std::vector<TWaiting> m_features;
    std::vector<TOfficialPoint> m_points;
    std::vector<TOfficialPoint> m_source; // the official method's points as read, for the report
    std::vector<bool> m_heights;          // the vertex's geometry has heights
    std::vector<std::uint16_t> m_used;
    std::map<std::size_t, std::string> m_failures; // why each vertex not converted failed
};

// Converted batches from the reading thread to the writing one: at most two waiting, so memory
// stays bounded by the batches and not by the layer.
class TBatchQueue {
public:
    // Waits for room; false when the writer abandoned the queue.
    bool Push(TFeatureBatch batch) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_abandoned || m_batches.size() < Capacity; });
        if (m_abandoned) {
            return false;
        }
        m_batches.push_back(std::move(batch));
        m_changed.notify_all();
        return true;
    }

    // The reader's end: every batch was pushed.
    void Close() {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

    // The reader's failure, thrown to the writer after the batches before it.
    void Fail(std::exception_ptr failure) {
        const std::lock_guard lock(m_mutex);
        m_failure = std::move(failure);
        m_closed = true;
        m_changed.notify_all();
    }

    // The writer's failure: the reader stops at its next push.
    void Abandon() {
        const std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_batches.clear();
        m_changed.notify_all();
    }

    // The next batch; std::nullopt at the end; rethrows the reader's failure.
    std::optional<TFeatureBatch> Pop() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_closed || !m_batches.empty(); });
        if (m_batches.empty()) {
            if (m_failure) {
                std::rethrow_exception(m_failure);
            }
            return std::nullopt;
        }
        std::optional<TFeatureBatch> batch(std::move(m_batches.front()));
        m_batches.pop_front();
        m_changed.notify_all();
        return batch;
    }

private:
    static constexpr std::size_t Capacity = 2;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<TFeatureBatch> m_batches;
    std::exception_ptr m_failure;
    bool m_closed = false;
    bool m_abandoned = false;
};

// "layer 'roads': 12 vertices" and, indented, the lines column mode's report gives for them: the
// points of each operation, those outside the area it describes, and its accuracy.
std::string LayerReport(const std::string& layer, const TVertexCounts& counts,
                        const TVertexCounts& outside, const TSourceConverter& converter) {
    std::uint64_t total = 0;
    for (const auto& [operation, count] : counts) {
        total += static_cast<std::uint64_t>(count);
    }
    std::string lines;
    if (converter.ByTable) {
        lines = FormatTableReport(*converter.Route, total);
    } else {
        const std::vector<TOperationInfo>& operations = converter.Official->Operations();
        std::vector<std::uint64_t> byOperation(operations.size(), 0);
        std::vector<std::uint64_t> outsideBy(operations.size(), 0);
        for (const auto& [operation, count] : counts) {
            if (operation < operations.size()) {
                byOperation[operation] = static_cast<std::uint64_t>(count);
            }
        }
        for (const auto& [operation, count] : outside) {
            if (operation < operations.size()) {
                outsideBy[operation] = static_cast<std::uint64_t>(count);
            }
        }
        lines = FormatReport(operations, byOperation, outsideBy);
    }
    std::string text = "layer " + Quoted(layer) + ": " + std::to_string(total) +
                       (total == 1 ? " vertex" : " vertices") + "\n";
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = lines.find('\n', start);
        text += "  " + lines.substr(start, end - start) + "\n";
        start = end == std::string::npos ? lines.size() : end + 1;
    }
    return text;
}

// Opens the input read-only; a Shapefile read in the encoding given, whatever its .cpg says. A
// folder must open whole: a member GDAL could not read is never left out in silence.
TDataset OpenInput(const std::string& input, const TLayerSettings& settings,
                   TGdalMessages& messages) {
    messages.Reset();
    const auto open = [&](const char* const* options) {
        return TDataset(GDALDataset::FromHandle(GDALOpenEx(
            input.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, options, nullptr)));
    };
    TDataset source = open(nullptr);
    if (source && !settings.InputEncoding.empty() &&
        std::string_view(source->GetDriverName()) == "ESRI Shapefile") {
        const std::string encoding = "ENCODING=" + settings.InputEncoding;
        const char* const options[] = {encoding.c_str(), nullptr};
        source = open(options);
    }
    const std::optional<std::string> failure = messages.TakeFailure();
    if (!source) {
        throw ELayerError("cannot read " + Quoted(input) + " as a vector dataset" +
                          (failure ? ": " + *failure : GdalReason()));
    }
    std::error_code error;
    if (fs::is_directory(input, error)) {
        std::vector<std::string> names;
        for (int i = 0; i < source->GetLayerCount(); ++i) {
            names.emplace_back(source->GetLayer(i)->GetName());
        }
        const std::vector<std::string> unread = UnopenedShapefiles(input, names);
        if (!unread.empty()) {
            throw ELayerError("cannot read " + Quoted((fs::path(input) / unread.front()).string()) +
                              " of the folder INPUT " + Quoted(input) +
                              (failure ? ": " + *failure : std::string()) +
                              "; a folder is converted whole or not at all");
        }
    }
    return source;
}

// The layers asked for, or every layer.
std::vector<OGRLayer*> SelectLayers(GDALDataset& source, const std::string& input,
                                    const TLayerSettings& settings) {
    std::vector<OGRLayer*> selected;
    if (settings.Layers.empty()) {
        for (int i = 0; i < source.GetLayerCount(); ++i) {
            selected.push_back(source.GetLayer(i));
        }
    } else {
        for (const std::string& name : settings.Layers) {
            OGRLayer* layer = source.GetLayerByName(name.c_str());
            if (layer == nullptr) {
                std::string known;
                for (int i = 0; i < source.GetLayerCount(); ++i) {
                    known += (i == 0 ? "" : ", ") + Quoted(source.GetLayer(i)->GetName());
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
    return selected;
}

bool Near(double a, double b) {
    return std::fabs(a - b) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
}

// A parameter of a system as people write it: "2.33722917", not its last binary digits.
std::string NumberText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.12g", value);
    return text;
}

// Where a declared system and the one --from names disagree in what --from cannot change: the
// kind, the units, the prime meridian, the axes, the projection and its parameters (the datum
// and its shift are what --from is for). std::nullopt when they agree.
std::optional<std::string> Disagreement(const OGRSpatialReference& declared,
                                        const OGRSpatialReference& given, bool projection = true) {
    if ((declared.IsProjected() != 0) != (given.IsProjected() != 0)) {
        return declared.IsProjected() != 0 ? "it is projected, and --from names a geographic one"
                                           : "it is geographic, and --from names a projected one";
    }
    const char* declaredUnit = nullptr;
    const char* givenUnit = nullptr;
    const double declaredAngle = declared.GetAngularUnits(&declaredUnit);
    const double givenAngle = given.GetAngularUnits(&givenUnit);
    if (!Near(declaredAngle, givenAngle)) {
        return std::string("its angles are in ") + (declaredUnit ? declaredUnit : "?") +
               ", not in " + (givenUnit ? givenUnit : "?");
    }
    const char* meridian = nullptr;
    const double declaredMeridian = declared.GetPrimeMeridian(&meridian);
    if (!Near(declaredMeridian, given.GetPrimeMeridian())) {
        return std::string("its prime meridian is ") + (meridian ? meridian : "?") + ", " +
               NumberText(declaredMeridian) + "° from Greenwich";
    }
    if (declared.IsProjected() != 0) {
        const double declaredLinear = declared.GetLinearUnits(&declaredUnit);
        const double givenLinear = given.GetLinearUnits(&givenUnit);
        if (!Near(declaredLinear, givenLinear)) {
            return std::string("its lengths are in ") + (declaredUnit ? declaredUnit : "?") +
                   ", not in " + (givenUnit ? givenUnit : "?");
        }
        const char* declaredMethod = declared.GetAttrValue("PROJECTION");
        if (!projection) {
            return std::nullopt;
        }
        const char* givenMethod = given.GetAttrValue("PROJECTION");
        if (declaredMethod == nullptr || givenMethod == nullptr ||
            !EQUAL(declaredMethod, givenMethod)) {
            return std::string("its projection is ") + (declaredMethod ? declaredMethod : "?") +
                   ", not " + (givenMethod ? givenMethod : "?");
        }
        for (const char* parameter :
             {SRS_PP_CENTRAL_MERIDIAN, SRS_PP_LATITUDE_OF_ORIGIN, SRS_PP_SCALE_FACTOR,
              SRS_PP_FALSE_EASTING, SRS_PP_FALSE_NORTHING, SRS_PP_STANDARD_PARALLEL_1,
              SRS_PP_STANDARD_PARALLEL_2}) {
            const double mine = declared.GetNormProjParm(parameter, 0.0);
            const double theirs = given.GetNormProjParm(parameter, 0.0);
            if (!Near(mine, theirs)) {
                return std::string("its ") + parameter + " is " + NumberText(mine) + ", not " +
                       NumberText(theirs);
            }
        }
    }
    // The layer's x must be the easting or the longitude, as read with GIS order.
    const std::vector<int> mapping = declared.GetDataAxisToSRSAxisMapping();
    if (!mapping.empty()) {
        OGRAxisOrientation orientation = OAO_Other;
        declared.GetAxis(declared.IsProjected() != 0 ? "PROJCS" : "GEOGCS",
                         std::abs(mapping[0]) - 1, &orientation);
        if (orientation != OAO_Other && (orientation != OAO_East || mapping[0] < 0)) {
            return std::string("its x axis points ") + OSRAxisEnumToName(orientation) +
                   (mapping[0] < 0 ? ", reversed" : "") + ", not east";
        }
    }
    return std::nullopt;
}

// Whether some system geodatum converts could be the declared one: Greenwich, degrees, and
// metres when projected. Where none could, --from is never advised.
std::optional<std::string> NoneOfOurs(const OGRSpatialReference& declared) {
    OGRSpatialReference degrees;
    degrees.importFromEPSG(4674);
    OGRSpatialReference metres;
    metres.importFromEPSG(31983);
    // Only what no system of ours has: a projection or its parameters may be any UTM zone's.
    return Disagreement(declared, declared.IsProjected() != 0 ? metres : degrees, false);
}

// The converter of each source system, and the layers to convert with theirs.
struct TConversionPlan {
    std::map<int, std::unique_ptr<TSourceConverter>> Converters;
    std::vector<TLayerPlan> Layers;
    int TargetCode = 0;
};

TConversionPlan PlanLayers(const std::vector<OGRLayer*>& selected, const TLayerSettings& settings,
                           const TProjPaths& paths) {
    const std::optional<TSystemName> from =
        settings.From ? FindSystemName(*settings.From) : std::nullopt;
    if (settings.From && !from) {
        TProjContext context(paths);
        DescribeSystem(context, *settings.From); // throws the unknown system's message
        throw ELayerError("unknown system " + Quoted(*settings.From));
    }
    std::optional<OGRSpatialReference> given;
    if (from) {
        given.emplace();
        given->importFromEPSG(from->EpsgCode);
        given->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    }
    TConversionPlan plan;
    for (OGRLayer* layer : selected) {
        const std::string name = layer->GetName();
        if (layer->GetLayerDefn()->GetGeomFieldCount() == 0) {
            // Named, it is a mistake; among all the layers, a table such as the styles a GIS
            // keeps beside its layers, copied as it is where the output holds tables.
            if (!settings.Layers.empty()) {
                throw ELayerError("layer " + Quoted(name) + " has no geometry");
            }
            plan.Layers.push_back({layer, nullptr, nullptr, {}, {}});
            continue;
        }
        if (settings.Compare &&
            layer->GetLayerDefn()->GetFieldIndex(std::string(DistanceColumnName).c_str()) >= 0) {
            throw ELayerError("layer " + Quoted(name) + " already has a field " +
                              Quoted(DistanceColumnName) + ", which --compare adds");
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
            if (declared < 0) {
                if (const std::optional<std::string> why =
                        Disagreement(*layer->GetSpatialRef(), *given)) {
                    throw ELayerError("layer " + Quoted(name) + " declares " + declaredName +
                                      ", which --from " + *settings.From +
                                      " cannot stand for: " + *why);
                }
            }
            code = from->EpsgCode;
            label = from->Label;
        } else if (declared > 0) {
            code = declared;
            label = "EPSG:" + std::to_string(declared);
        } else if (declared == 0) {
            throw ELayerError("layer " + Quoted(name) + " declares no system: give it with --from");
        } else if (const std::optional<std::string> why = NoneOfOurs(*layer->GetSpatialRef())) {
            throw ELayerError("layer " + Quoted(name) + " declares a system with no EPSG code (" +
                              declaredName + "), and no system geodatum converts is it: " + *why);
        } else {
            throw ELayerError("layer " + Quoted(name) + " declares a system with no EPSG code (" +
                              declaredName + "): give it with --from");
        }
        auto& converter = plan.Converters[code];
        if (!converter) {
            converter = std::make_unique<TSourceConverter>();
            converter->Label = label;
            TProjContext context(paths);
            const TSystemInfo info = DescribeSystem(context, label);
            converter->Geographic = info.Kind == TSystemKind::Geographic;
            converter->ByTable = settings.Method == TSystemsMethod::Table;
            if (converter->ByTable || settings.Compare) {
                converter->Route = FindTableRoute(label, settings.To);
                const std::optional<int> to = EpsgCodeOf(settings.To);
                plan.TargetCode = to ? *to : 0;
            }
            if (settings.Compare) {
                converter->Geodesic.emplace(context, settings.To);
            }
            if (!converter->ByTable || settings.Compare) {
                converter->Official.emplace(std::move(context), label, settings.To);
                plan.TargetCode = converter->Official->Target().EpsgCode;
                converter->TargetGeographic =
                    converter->Official->Target().Kind == TSystemKind::Geographic;
            }
        }
        plan.Layers.push_back({layer, converter.get(), nullptr, {}, {}});
    }
    return plan;
}

bool IsStreamFormat(const std::string& driverName) {
    return driverName == "GeoJSON" || driverName == "GeoJSONSeq" || driverName == "KML" ||
           driverName == "GPX";
}

// Copies the written file to standard output, whole; throws ELayerError when a write fails.
void CopyToStandardOutput(const fs::path& written) {
    const int in = ::open(written.c_str(), O_RDONLY | O_CLOEXEC);
    const auto fail = [&](int error) {
        if (in >= 0) {
            ::close(in);
        }
        throw ELayerError("cannot write standard output: " + std::string(std::strerror(error)));
    };
    if (in < 0) {
        fail(errno);
    }
    std::vector<char> buffer(std::size_t{1} << 16);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            fail(errno);
        }
        if (got == 0) {
            break;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put =
                ::write(STDOUT_FILENO, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) {
                continue;
            }
            if (put < 0) {
                fail(errno);
            }
            done += put;
        }
    }
    ::close(in);
}

// The files under path: itself, or every file of a folder.
std::vector<fs::path> FilesOf(const fs::path& path) {
    std::vector<fs::path> files;
    std::error_code error;
    if (fs::is_directory(path, error)) {
        for (const auto& entry : fs::directory_iterator(path, error)) {
            files.push_back(entry.path());
        }
    } else {
        files.push_back(path);
    }
    return files;
}

// Why the written files are short, told by the file system: more bytes appended to each of them
// fail as the writes of GDAL's driver failed (ENOSPC, or EFBIG past a file size limit); empty
// when they all succeed. The files are thrown away afterwards.
std::string WriteProblem(const std::vector<fs::path>& files) {
    const std::vector<char> probe(std::size_t{1} << 16, '\0');
    for (const fs::path& file : files) {
        const int descriptor = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        int problem = 0;
        for (int i = 0; i < 16 && problem == 0; ++i) {
            if (::write(descriptor, probe.data(), probe.size()) < 0) {
                problem = errno;
            }
        }
        if (problem == 0 && ::fsync(descriptor) != 0) {
            problem = errno;
        }
        ::close(descriptor);
        if (problem != 0) {
            return std::strerror(problem);
        }
    }
    return {};
}

// Syncs every written file to the disk; the system's reason, or empty.
std::string SyncProblem(const std::vector<fs::path>& files) {
    for (const fs::path& file : files) {
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return std::strerror(errno);
        }
        const int synced = ::fsync(descriptor);
        const int error = errno;
        ::close(descriptor);
        if (synced != 0) {
            return std::strerror(error);
        }
    }
    return {};
}

// Reads the written dataset back and counts its features: a driver that does not report a
// failed write (GeoJSON, KML, GPX) leaves a file that is short or does not read. Throws
// ELayerError naming OUTPUT with the file system's reason where it has one.
// gpxPoints says a GPX's routes and tracks were written through their points.
void CheckWritten(const fs::path& written, const std::string& output, const std::string& driver,
                  std::int64_t expected, bool gpxPoints, TGdalMessages& messages) {
    const std::vector<fs::path> files = FilesOf(written);
    std::string problem = SyncProblem(files);
    std::int64_t found = -1;
    if (problem.empty()) {
        messages.Reset();
        const char* const drivers[] = {driver.c_str(), nullptr};
        TDataset back(GDALDataset::FromHandle(GDALOpenEx(
            written.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr)));
        if (back) {
            found = 0;
            for (int i = 0; i < back->GetLayerCount(); ++i) {
                OGRLayer* layer = back->GetLayer(i);
                const std::string_view name = layer->GetName();
                // A GPX gives its routes and tracks, and their points again as layers of their
                // own: counted as they were written.
                if (driver == "GPX" && ((name == "route_points" && !gpxPoints) ||
                                        (name == "track_points" && !gpxPoints) ||
                                        ((name == "routes" || name == "tracks") && gpxPoints))) {
                    continue;
                }
                found += layer->GetFeatureCount(TRUE);
            }
        }
        if (const std::optional<std::string> failure = messages.TakeFailure()) {
            problem = *failure;
        }
        messages.TakeWarnings(); // the reading back's, of no concern to the conversion
    }
    if (problem.empty() && found == expected) {
        return;
    }
    const std::string cause = WriteProblem(files);
    if (!cause.empty()) {
        problem = cause;
    } else if (problem.empty()) {
        problem = "the written dataset holds " + std::to_string(found) + " features of " +
                  std::to_string(expected);
    }
    throw ELayerError("cannot write " + Quoted(output) + ": " + problem);
}

// Whether another process holds the SQLite database path open in WAL mode (each connection
// keeps a read lock on a byte of its -shm) or in a transaction (a lock on the database's lock
// bytes): replacing it then would pull the file from under a GIS that writes to it.
bool GeoPackageInUse(const std::string& path) {
    const auto locked = [](const std::string& file, off_t start, off_t length) {
        const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            return false;
        }
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = length;
        const bool held = ::fcntl(descriptor, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
        ::close(descriptor);
        return held;
    };
    // SQLite's unix locking: the -shm's dead-man byte at 128; the database's pending, reserved
    // and shared bytes from 1 GiB.
    constexpr off_t ShmDeadManByte = 128;
    constexpr off_t PendingByte = 0x40000000;
    return locked(path + "-shm", ShmDeadManByte, 1) || locked(path, PendingByte, 2 + 510);
}

// The target layer of one input layer, with what the copying needs to know of it.
struct TTargetLayer {
    OGRLayer* Layer = nullptr;
    std::vector<int> FieldMap; // each input field's place in the output, or -1
    int DistanceField = -1;    // Compare's distance_m, or -1
    int ParentNameField = -1;  // a GPX point's route or track name, or -1
    // Single geometries become this multi type (a Shapefile's polygon layer holds multipolygons
    // too); wkbUnknown for none.
    OGRwkbGeometryType PromoteTo = wkbUnknown;
};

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
    std::vector<std::string> options;
    if (driverName == "GPKG") {
        if (std::string(layer.GetFIDColumn()).size() > 0) {
            options.push_back(std::string("FID=") + layer.GetFIDColumn());
        }
        if (std::string(layer.GetGeometryColumn()).size() > 0) {
            options.push_back(std::string("GEOMETRY_NAME=") + layer.GetGeometryColumn());
        }
        // Made once the features are written (TGeoPackageIndex).
        options.push_back("SPATIAL_INDEX=NO");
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
    TTargetLayer made;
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

// The names of a GPX's routes or tracks by id, which their points carry when they are written
// in their place. What else a route or track holds has no place on its points: said.
std::map<GIntBig, std::string> ParentNames(OGRLayer& parent,
                                           const std::function<void(const std::string&)>& note) {
    std::map<GIntBig, std::string> names;
    std::vector<std::string> dropped;
    parent.ResetReading();
    while (TFeature feature{parent.GetNextFeature()}) {
        for (int i = 0; i < feature->GetFieldCount(); ++i) {
            if (!feature->IsFieldSetAndNotNull(i)) {
                continue;
            }
            const std::string field = feature->GetFieldDefnRef(i)->GetNameRef();
            if (field == "name") {
                names[feature->GetFID()] = feature->GetFieldAsString(i);
            } else if (std::find(dropped.begin(), dropped.end(), field) == dropped.end()) {
                dropped.push_back(field);
            }
        }
    }
    parent.ResetReading();
    if (!dropped.empty()) {
        std::string fields;
        for (const std::string& field : dropped) {
            fields += (fields.empty() ? "" : ", ") + Quoted(field);
        }
        note("layer " + Quoted(parent.GetName()) +
             ": written through its points, which keep each point's elevation and time and its "
             "name; its fields " +
             fields + " have no place there and are not written");
    }
    return names;
}

// Recodes the feature's text fields from the input's encoding to UTF-8.
void RecodeText(OGRFeature& feature, const std::string& encoding) {
    for (int i = 0; i < feature.GetFieldCount(); ++i) {
        if (!feature.IsFieldSetAndNotNull(i)) {
            continue;
        }
        const OGRFieldType type = feature.GetFieldDefnRef(i)->GetType();
        if (type == OFTString) {
            char* recoded = CPLRecode(feature.GetFieldAsString(i), encoding.c_str(), CPL_ENC_UTF8);
            feature.SetField(i, recoded);
            CPLFree(recoded);
        } else if (type == OFTStringList) {
            CPLStringList items;
            for (char** item = feature.GetFieldAsStringList(i); item != nullptr && *item != nullptr;
                 ++item) {
                char* recoded = CPLRecode(*item, encoding.c_str(), CPL_ENC_UTF8);
                items.AddString(recoded);
                CPLFree(recoded);
            }
            feature.SetField(i, items.List());
        }
    }
}

} // namespace

TLayerRun ConvertLayers(const std::string& input, const std::string& output,
                        const TLayerSettings& settings, const TProjPaths& paths) {
    static std::once_flag registered;
    std::call_once(registered, [] { GDALAllRegister(); });
    TGdalMessages messages;
    const auto note = [&settings](const std::string& text) {
        if (settings.Note) {
            settings.Note(text);
        }
    };

    if (!settings.InputEncoding.empty()) {
        const iconv_t probe = iconv_open("UTF-8", settings.InputEncoding.c_str());
        if (probe == reinterpret_cast<iconv_t>(-1)) {
            throw ELayerError("unknown encoding " + Quoted(settings.InputEncoding) +
                              " given with --input-encoding (try ISO-8859-1 or CP1252)");
        }
        iconv_close(probe);
    }
    const bool standardOutput = output == "-";
    // Where OUTPUT goes: beside its final name (a link's target), or for standard output, a
    // device or a FIFO, into the temporary folder and then through it.
    std::optional<TSafeOutput> pending;
    try {
        pending.emplace(standardOutput ? (fs::temp_directory_path() / "geodatum-stdout").string()
                                       : output);
    } catch (const ESafeOutputError& error) {
        throw ELayerError(error.what());
    }
    const bool stream = standardOutput || pending->IsStream();
    if (standardOutput && settings.Format.empty()) {
        throw ELayerError("OUTPUT '-' is standard output: give its format with --format "
                          "GeoJSON, GeoJSONSeq, KML or GPX");
    }
    // An existing folder as OUTPUT is replaced whole: only when it holds Shapefiles alone.
    std::error_code folderError;
    if (fs::is_directory(output, folderError)) {
        for (const auto& entry : fs::directory_iterator(output, folderError)) {
            if (!entry.is_regular_file() || !IsShapefilePart(entry.path().extension().string())) {
                throw ELayerError("OUTPUT " + Quoted(output) + " is a folder that holds " +
                                  Quoted(entry.path().filename().string()) +
                                  ", which is no Shapefile's: it is not replaced");
            }
        }
    }
    TDataset source = OpenInput(input, settings, messages);
    const std::string sourceDriver = source->GetDriverName();
    const bool inputShapefile = sourceDriver == "ESRI Shapefile";
    const std::vector<std::string> inputFiles = InputFiles(*source, input);
    if (!stream) {
        // Before anything else is said of OUTPUT: the input's file under any name is refused.
        RefuseOutputOverInput(inputFiles, input, output, false, false, false);
    }
    const std::vector<OGRLayer*> selected = SelectLayers(*source, input, settings);
    TConversionPlan planned = PlanLayers(selected, settings, paths);
    std::vector<TLayerPlan>& plans = planned.Layers;

    const auto isTable = [](const TLayerPlan& plan) { return plan.Converter == nullptr; };
    if (std::all_of(plans.begin(), plans.end(), isTable)) {
        throw ELayerError(Quoted(input) + " holds no layer with geometry");
    }
    GDALDriver* driver = OutputDriver(input, output, settings.Format);
    const std::string driverName = driver->GetDescription();
    if (stream && !IsStreamFormat(driverName)) {
        throw ELayerError("OUTPUT " + Quoted(output) + " is " +
                          (output == "-" ? "standard output" : "no regular file") + ", and " +
                          driverName +
                          " cannot be written as a stream: write it to a file, or choose "
                          "GeoJSON, GeoJSONSeq, KML or GPX");
    }
    const bool outputFolder = driverName == "ESRI Shapefile" && LowerExtension(output) != ".shp";
    if (!stream) {
        // Again with the driver known: a Shapefile's or a GeoPackage's files beside OUTPUT.
        RefuseOutputOverInput(inputFiles, input, output, outputFolder,
                              driverName == "ESRI Shapefile", driverName == "GPKG");
    }
    if (driverName == "GPKG" && !stream && GeoPackageInUse(pending->Target())) {
        throw ELayerError("OUTPUT " + Quoted(output) +
                          " is open in another program that may write to it: close it first");
    }
    if (driverName != "GPKG") {
        for (const TLayerPlan& plan : plans) {
            if (isTable(plan)) {
                note("table " + Quoted(plan.Source->GetName()) + " has no geometry: not copied, " +
                     driverName + " holds no tables");
            }
        }
        std::erase_if(plans, isTable);
    }
    if ((driverName == "KML" || driverName == "LIBKML" || driverName == "GPX") &&
        planned.TargetCode != Wgs84Code) {
        throw ELayerError(driverName +
                          " holds WGS 84 coordinates only (EPSG:4326): convert to "
                          "WGS84 with --to, not to " +
                          settings.To);
    }
    // A GPX into a GPX goes through its route and track points, which hold each point's
    // elevation and time, in place of its routes and tracks, which would repeat their vertices
    // without them; each point carries its route's or track's name.
    if (driverName == "GPX" && settings.Layers.empty() && sourceDriver == "GPX") {
        for (const auto& [lines, points, key, nameField] :
             {std::tuple{"routes", "route_points", "route_fid", "route_name"},
              std::tuple{"tracks", "track_points", "track_fid", "track_name"}}) {
            const auto named = [](std::string_view name) {
                return [name](const TLayerPlan& plan) { return plan.Source->GetName() == name; };
            };
            const auto parent = std::find_if(plans.begin(), plans.end(), named(lines));
            const auto child = std::find_if(plans.begin(), plans.end(), named(points));
            if (parent == plans.end() || child == plans.end()) {
                continue;
            }
            child->Parent = parent->Source;
            child->ParentKey = key;
            child->ParentName = nameField;
            plans.erase(parent);
        }
    }
    const bool singleLayer = driverName == "GeoJSON" || driverName == "GeoJSONSeq" ||
                             driverName == "FlatGeobuf" ||
                             (driverName == "ESRI Shapefile" && !outputFolder);
    if (singleLayer && plans.size() > 1) {
        throw ELayerError(Quoted(output) + " holds one layer and " + Quoted(input) + " has " +
                          std::to_string(plans.size()) + ": choose one with --layer");
    }
    OGRSpatialReference target;
    if (target.importFromEPSG(planned.TargetCode) != OGRERR_NONE) {
        throw ELayerError("GDAL does not know EPSG:" + std::to_string(planned.TargetCode) +
                          GdalReason());
    }
    target.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);

    // A GPX keeps fields of its own as extensions: without them only GPX's own fields fit.
    const char* gpxOptions[] = {"GPX_USE_EXTENSIONS=YES", nullptr};
    messages.Reset();
    TDataset written(
        driver->Create(pending->TempPath().c_str(), 0, 0, 0, GDT_Unknown,
                       driverName == "GPX" ? const_cast<char**>(gpxOptions) : nullptr));
    if (!written) {
        throw ELayerError("cannot create " + Quoted(output) + GdalReason());
    }
    // Ids are kept where the input layer has them of its own (an id column, as a GeoPackage's)
    // and the output writes them (a GeoPackage's fid, a GeoJSON feature's id); a Shapefile's
    // are only record numbers.
    const bool idsWritten = driverName == "GPKG" || driverName == "GeoJSON";
    // Styles, where both formats carry them (a KML's or a MapInfo file's); features' own style
    // strings come with their fields.
    if (source->GetStyleTable() != nullptr) {
        written->SetStyleTable(source->GetStyleTable());
    }
    const bool curves = written->TestCapability(ODsCCurveGeometries) != 0;
    const bool transactions = written->TestCapability(ODsCTransactions) != 0;

    std::int64_t total = 0;
    for (const TLayerPlan& plan : plans) {
        const GIntBig count = plan.Source->GetFeatureCount(FALSE);
        total = count < 0 || total < 0 ? -1 : total + count;
    }

    TLayerRun run;
    std::int64_t writtenCount = 0; // features and rows, to count in the output read back
    for (const TLayerPlan& plan : plans) {
        OGRLayer& layer = *plan.Source;
        const std::string name = layer.GetName();
        messages.Reset();
        TTargetLayer made;
        try {
            made = CreateTargetLayer(*written, plan, driverName, sourceDriver, target, curves,
                                     settings, output, note);
        } catch (const ELayerError& error) {
            const std::optional<std::string> failure = messages.TakeFailure();
            throw ELayerError(
                std::string(error.what()) +
                (failure && std::string(error.what()).find(*failure) == std::string::npos
                     ? ": " + *failure
                     : std::string()));
        }
        OGRLayer* out = made.Layer;
        OGRFeatureDefn* outDefinition = out->GetLayerDefn();
        const std::vector<int>& fieldMap = made.FieldMap;
        const int distanceField = made.DistanceField;
        const bool table = plan.Converter == nullptr;
        std::optional<TGeoPackageIndex> index;
        if (driverName == "GPKG" && outDefinition->GetGeomFieldCount() > 0) {
            index.emplace(*written, *out);
        }
        if (transactions && written->StartTransaction() != OGRERR_NONE) {
            throw ELayerError("cannot write " + Quoted(output) + GdalReason());
        }
        TVertexCounts counts;
        TVertexCounts outside;
        std::int64_t renumbered = 0;
        const bool keepIds = idsWritten && std::string(layer.GetFIDColumn()).size() > 0;
        const auto write = [&](OGRFeature& feature, const std::string& label,
                               const OGREnvelope* envelope) {
            messages.Reset();
            // The id asked for: GDAL 3.6's GeoPackage writer hands back OGRNullFID after writing
            // a feature with id 0. Asked for with ids kept, OGRNullFID is the input's id -1.
            const GIntBig asked = feature.GetFID();
            const OGRErr result = out->CreateFeature(&feature);
            const std::optional<std::string> failure = messages.TakeFailure();
            if (result != OGRERR_NONE || failure) {
                throw ELayerError("cannot write layer " + Quoted(name) + ", " + label + " to " +
                                  Quoted(output) + (failure ? ": " + *failure : GdalReason()));
            }
            GIntBig id = asked != OGRNullFID ? asked : feature.GetFID();
            if (keepIds && asked == OGRNullFID) {
                if (driverName == "GPKG") {
                    // OGR cannot ask for id -1: the row got the next free id, put right at once.
                    SetGeoPackageFeatureId(*written, *out, feature.GetFID(), OGRNullFID);
                    id = OGRNullFID;
                } else {
                    ++renumbered;
                }
            }
            if (index && envelope != nullptr) {
                index->Add(id, *envelope);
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
        const std::map<GIntBig, std::string> parentNames = plan.Parent != nullptr
                                                               ? ParentNames(*plan.Parent, note)
                                                               : std::map<GIntBig, std::string>{};
        const int parentKey = plan.Parent != nullptr
                                  ? layer.GetLayerDefn()->GetFieldIndex(plan.ParentKey.c_str())
                                  : -1;
        const GIntBig declaredCount =
            layer.TestCapability(OLCFastFeatureCount) != 0 ? layer.GetFeatureCount(FALSE) : -1;
        const bool recode = !settings.InputEncoding.empty() && !inputShapefile;
        std::int64_t place = 0;
        std::atomic<bool> linearised = false;
        // A read failure of GDAL's, seen on the reading thread's messages, fails the run
        // naming where it came.
        const auto readFailure = [&](TGdalMessages& threadMessages, const std::string& where) {
            if (const std::optional<std::string> failure = threadMessages.TakeFailure()) {
                throw ELayerError("cannot read " + Quoted(input) + ", layer " + Quoted(name) +
                                  ", " + where + ": " + *failure);
            }
        };
        // Fills next with the features read, each moved into the output's fields, until it is
        // full; false when the layer ended or a stop came (then stopped is true).
        const auto read = [&](TFeatureBatch& next, bool& stopped, TGdalMessages& threadMessages) {
            while (!next.Full()) {
                if (settings.Stop != nullptr && settings.Stop->load() != 0) {
                    stopped = true;
                    return false;
                }
                threadMessages.Reset();
                TFeature feature(layer.GetNextFeature());
                if (!feature) {
                    readFailure(threadMessages, "after " + std::to_string(place) +
                                                    (place == 1 ? " feature" : " features"));
                    if (declaredCount >= 0 && place != declaredCount) {
                        throw ELayerError("cannot read " + Quoted(input) + ", layer " +
                                          Quoted(name) + ": it holds " +
                                          std::to_string(declaredCount) + " features, and " +
                                          std::to_string(place) + " could be read");
                    }
                    return false;
                }
                ++place;
                std::string label = FeatureLabel(*feature, place);
                readFailure(threadMessages, label);
                if (recode) {
                    RecodeText(*feature, settings.InputEncoding);
                }
                TFeature copy(OGRFeature::CreateFeature(outDefinition));
                if (copy->SetFieldsFrom(feature.get(), fieldMap.data(), TRUE) != OGRERR_NONE) {
                    throw ELayerError("layer " + Quoted(name) + ", " + label +
                                      ": cannot copy its fields" + GdalReason());
                }
                if (parentKey >= 0 && made.ParentNameField >= 0) {
                    const auto parentName =
                        parentNames.find(feature->GetFieldAsInteger64(parentKey));
                    if (parentName != parentNames.end()) {
                        copy->SetField(made.ParentNameField, parentName->second.c_str());
                    }
                }
                // The geometries move over, field by field in the same order, uncopied, and
                // linearised for a format without curves.
                const int geometries =
                    std::min(copy->GetGeomFieldCount(), feature->GetGeomFieldCount());
                for (int i = 0; i < geometries; ++i) {
                    OGRGeometry* geometry = feature->StealGeometry(i);
                    if (geometry != nullptr && !curves && geometry->hasCurveGeometry()) {
                        OGRGeometry* linear = geometry->getLinearGeometry();
                        OGRGeometryFactory::destroyGeometry(geometry);
                        geometry = linear;
                        linearised = true;
                    }
                    if (geometry != nullptr && made.PromoteTo != wkbUnknown &&
                        !OGR_GT_IsSubClassOf(geometry->getGeometryType(), wkbGeometryCollection)) {
                        geometry = OGRGeometryFactory::forceTo(geometry, made.PromoteTo);
                    }
                    copy->SetGeomFieldDirectly(i, geometry);
                }
                copy->SetStyleString(feature->GetStyleString());
                copy->SetNativeData(feature->GetNativeData());
                copy->SetNativeMediaType(feature->GetNativeMediaType());
                if (keepIds) {
                    copy->SetFID(feature->GetFID());
                }
                std::optional<std::string> refused =
                    RefusedValue(*feature, *copy, fieldMap, driverName);
                next.Add(std::move(copy), std::move(label), std::move(refused));
            }
            return true;
        };
        std::int64_t rows = 0;
        std::int64_t delivered = 0;
        const auto deliver = [&](TFeatureBatch& converted) {
            const auto size = static_cast<std::int64_t>(converted.Size());
            (table ? rows : run.Features) += size;
            const std::int64_t leftBefore = run.LeftOut;
            converted.Deliver(counts, outside, write, refuse);
            delivered += size - (run.LeftOut - leftBefore);
            if (settings.Progress) {
                settings.Progress(run.Features, total);
            }
        };
        layer.ResetReading();
        bool stopped = false;
        if (settings.Threads <= 1) {
            for (bool more = true; more;) {
                TFeatureBatch batch(plan.Converter, distanceField, index.has_value());
                more = read(batch, stopped, messages);
                batch.Convert();
                deliver(batch);
            }
        } else {
            // Reading and converting on a thread of their own while this one writes: the input
            // and the output are separate datasets, each used by one thread.
            TBatchQueue queue;
            std::optional<TGdalMessages> readerMessages;
            std::thread reader([&] {
                readerMessages.emplace();
                try {
                    for (bool more = true; more;) {
                        TFeatureBatch batch(plan.Converter, distanceField, index.has_value());
                        more = read(batch, stopped, *readerMessages);
                        batch.Convert();
                        if (!queue.Push(std::move(batch))) {
                            readerMessages.reset();
                            return; // the writer gave up
                        }
                    }
                    queue.Close();
                } catch (...) {
                    queue.Fail(std::current_exception());
                }
                // Its handler leaves with the thread; what it gathered stays.
                messages.TakeWarningsOf(*readerMessages);
                readerMessages.reset();
            });
            try {
                while (std::optional<TFeatureBatch> batch = queue.Pop()) {
                    deliver(*batch);
                }
            } catch (...) {
                queue.Abandon();
                reader.join();
                throw;
            }
            reader.join();
        }
        if (stopped) {
            run.Interrupted = true;
            return run;
        }
        if (index) {
            index->Finish();
        }
        messages.Reset();
        if (transactions && written->CommitTransaction() != OGRERR_NONE) {
            const std::optional<std::string> failure = messages.TakeFailure();
            throw ELayerError("cannot write " + Quoted(output) +
                              (failure ? ": " + *failure : GdalReason()));
        }
        writtenCount += delivered;
        if (linearised) {
            note("layer " + Quoted(name) + ": curves linearised, " + driverName + " holds none");
        }
        if (renumbered > 0) {
            note("layer " + Quoted(name) + ": " + std::to_string(renumbered) +
                 (renumbered == 1 ? " feature id" : " feature ids") +
                 " -1 could not be kept (GDAL reads -1 as no id): written under new ids");
        }
        std::string warnings;
        for (const std::string& warning : messages.TakeWarnings()) {
            note("layer " + Quoted(name) + ": GDAL warns: " + warning);
            warnings += "  GDAL warns: " + warning + "\n";
        }
        run.Report += (table ? "table " + Quoted(name) + ": " + std::to_string(rows) +
                                   (rows == 1 ? " row" : " rows") + " copied\n"
                             : LayerReport(name, counts, outside, *plan.Converter)) +
                      warnings;
        if (settings.Progress) {
            settings.Progress(run.Features, total);
        }
    }
    messages.Reset();
    written->FlushCache(true);
    written.reset();
    if (const std::optional<std::string> failure = messages.TakeFailure()) {
        throw ELayerError("cannot write " + Quoted(output) + ": " + *failure);
    }
    const bool gpxPoints = std::any_of(
        plans.begin(), plans.end(), [](const TLayerPlan& plan) { return plan.Parent != nullptr; });
    CheckWritten(pending->TempPath(), output, driverName, writtenCount, gpxPoints, messages);
    // A stop that came while the layers were closed (GeoPackage builds its spatial index then)
    // still leaves the older output in place.
    if (settings.Stop != nullptr && settings.Stop->load() != 0) {
        run.Interrupted = true;
        return run;
    }
    if (standardOutput) {
        CopyToStandardOutput(pending->TempPath());
        return run;
    }
    try {
        pending->Commit();
    } catch (const ESafeOutputError& error) {
        throw ELayerError(error.what());
    }
    return run;
}

} // namespace geodatum
