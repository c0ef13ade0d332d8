// The planning of a layer conversion: every refusal before the first write.
#include "layers/layer_plan.h"

#include "layers/dataset_files.h"
#include "layers/vector_dataset.h"

#include "official/official_error.h"
#include "official/systems.h"

#include <ogr_spatialref.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <tuple>

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

namespace geodatum {

namespace {

namespace fs = std::filesystem;

// The WGS 84 that KML and GPX hold by definition.
constexpr int Wgs84Code = 4326;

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
                              " from its extension: use " + VectorExtensionList() +
                              ", or give --format DRIVER");
        }
    }
    GDALDriver* driver = GetGDALDriverManager()->GetDriverByName(name.c_str());
    if (driver == nullptr || driver->GetMetadataItem(GDAL_DCAP_VECTOR) == nullptr ||
        driver->GetMetadataItem(GDAL_DCAP_CREATE) == nullptr) {
        throw ELayerError("GDAL has no driver " + Quoted(name) + " that writes vector datasets");
    }
    return driver;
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
        throw ELayerError(TMessage(TMessageCode::NotVectorDataset,
                                   {input, failure ? ": " + *failure : GdalReason()}));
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
        throw ELayerError(TMessage(TMessageCode::NoLayer, {input}));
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
                throw ELayerError(TMessage(TMessageCode::LayerWithoutGeometry, {name}));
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
                throw ELayerError(TMessage(TMessageCode::LayerDeclaresOther,
                                           {name, std::to_string(declared), declaredName,
                                            from->Label, std::to_string(from->EpsgCode)}));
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
            throw ELayerError(TMessage(TMessageCode::LayerDeclaresNone, {name}));
        } else if (const std::optional<std::string> why = NoneOfOurs(*layer->GetSpatialRef())) {
            throw ELayerError("layer " + Quoted(name) + " declares a system with no EPSG code (" +
                              declaredName + "), and no system geodatum converts is it: " + *why);
        } else {
            throw ELayerError(TMessage(TMessageCode::LayerDeclaresUncoded, {name, declaredName}));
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
                const std::vector<TOperationInfo>& operations = converter->Official->Operations();
                converter->OutsideRules =
                    std::any_of(operations.begin(), operations.end(), [](const TOperationInfo& o) {
                        return !o.OutsideDescription.empty();
                    });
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

// Refuses what OUTPUT is before the input is opened: an unknown --input-encoding, "-" without
// --format, an existing folder that holds more than Shapefiles (it would be replaced whole).
void RefuseOutputName(const std::string& output, const TLayerSettings& settings) {
    if (!settings.InputEncoding.empty()) {
        const iconv_t probe = iconv_open("UTF-8", settings.InputEncoding.c_str());
        if (probe == reinterpret_cast<iconv_t>(-1)) {
            throw ELayerError("unknown encoding " + Quoted(settings.InputEncoding) +
                              " given with --input-encoding (try ISO-8859-1 or CP1252)");
        }
        iconv_close(probe);
    }
    if (output == "-" && settings.Format.empty()) {
        throw ELayerError("OUTPUT '-' is standard output: give its format with --format "
                          "GeoJSON, GeoJSONSeq, KML or GPX");
    }
    std::error_code folderError;
    if (fs::is_directory(output, folderError)) {
        for (const auto& entry : fs::directory_iterator(output, folderError)) {
            if (!entry.is_regular_file() || !IsShapefileSuffix(entry.path().extension().string())) {
                throw ELayerError("OUTPUT " + Quoted(output) + " is a folder that holds " +
                                  Quoted(entry.path().filename().string()) +
                                  ", which is no Shapefile's: it is not replaced");
            }
        }
    }
}

// Fits the layers to the output's format: tables only where it holds tables, WGS 84 only for KML
// and GPX, a GPX into a GPX through its points, one layer where the format holds one.
void FitLayersToFormat(TConversionSetup& setup, const std::string& input, const std::string& output,
                       const TLayerSettings& settings, bool outputFolder,
                       const std::function<void(const std::string&)>& note) {
    const std::string& driverName = setup.DriverName;
    std::vector<TLayerPlan>& plans = setup.Plan.Layers;
    const auto isTable = [](const TLayerPlan& plan) { return plan.Converter == nullptr; };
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
        setup.Plan.TargetCode != Wgs84Code) {
        throw ELayerError(driverName +
                          " holds WGS 84 coordinates only (EPSG:4326): convert to "
                          "WGS84 with --to, not to " +
                          settings.To);
    }
    // A GPX into a GPX goes through its route and track points, which hold each point's
    // elevation and time, in place of its routes and tracks, which would repeat their vertices
    // without them; each point carries its route's or track's name.
    if (driverName == "GPX" && settings.Layers.empty() && setup.SourceDriver == "GPX") {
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
}

} // namespace

std::vector<TLayerInfo> ListLayers(const std::string& input, TGdalMessages& messages) {
    const TDataset source = OpenInput(input, TLayerSettings{}, messages);
    std::vector<TLayerInfo> layers;
    for (int i = 0; i < source->GetLayerCount(); ++i) {
        OGRLayer& layer = *source->GetLayer(i);
        TLayerInfo info;
        info.Name = layer.GetName();
        const OGRwkbGeometryType type =
            layer.GetLayerDefn()->GetGeomFieldCount() == 0 ? wkbNone : layer.GetGeomType();
        info.HasZ = OGR_GT_HasZ(type) != 0;
        switch (wkbFlatten(type)) {
        case wkbNone:
            info.Geometry = TLayerGeometry::None;
            break;
        case wkbPoint:
            info.Geometry = TLayerGeometry::Point;
            break;
        case wkbLineString:
            info.Geometry = TLayerGeometry::Line;
            break;
        case wkbPolygon:
            info.Geometry = TLayerGeometry::Polygon;
            break;
        case wkbMultiPoint:
            info.Geometry = TLayerGeometry::MultiPoint;
            break;
        case wkbMultiLineString:
            info.Geometry = TLayerGeometry::MultiLine;
            break;
        case wkbMultiPolygon:
            info.Geometry = TLayerGeometry::MultiPolygon;
            break;
        case wkbGeometryCollection:
            info.Geometry = TLayerGeometry::Collection;
            break;
        default:
            info.Geometry = TLayerGeometry::Other;
            break;
        }
        const GIntBig count = layer.GetFeatureCount(FALSE);
        info.Features = count < 0 ? -1 : static_cast<std::int64_t>(count);
        if (info.Geometry != TLayerGeometry::None) {
            info.DeclaredCode = DeclaredCode(layer, info.DeclaredName);
        }
        layers.push_back(std::move(info));
    }
    return layers;
}

TConversionSetup PlanConversion(const std::string& input, const std::string& output,
                                const TLayerSettings& settings, const TProjPaths& paths,
                                TGdalMessages& messages,
                                const std::function<void(const std::string&)>& note) {
    RefuseOutputName(output, settings);
    TConversionSetup setup;
    setup.StandardOutput = output == "-";
    // Where OUTPUT goes: beside its final name (a link's target), or for standard output, a
    // device or a FIFO, into the temporary folder and then through it.
    try {
        setup.Pending = std::make_unique<TSafeOutput>(
            setup.StandardOutput ? (fs::temp_directory_path() / "geodatum-stdout").string()
                                 : output);
    } catch (const ESafeOutputError& error) {
        throw ELayerError(error.what());
    }
    const bool stream = setup.StandardOutput || setup.Pending->IsStream();
    setup.Source = OpenInput(input, settings, messages);
    setup.SourceDriver = setup.Source->GetDriverName();
    const std::vector<std::string> inputFiles = InputFiles(*setup.Source, input);
    if (!stream) {
        // Before anything else is said of OUTPUT: the input's file under any name is refused.
        RefuseOutputOverInput(inputFiles, input, output, false, false, false);
    }
    setup.Plan = PlanLayers(SelectLayers(*setup.Source, input, settings), settings, paths);
    if (std::all_of(setup.Plan.Layers.begin(), setup.Plan.Layers.end(),
                    [](const TLayerPlan& plan) { return plan.Converter == nullptr; })) {
        throw ELayerError(TMessage(TMessageCode::NoLayerWithGeometry, {input}));
    }
    setup.Driver = OutputDriver(input, output, settings.Format);
    setup.DriverName = setup.Driver->GetDescription();
    if (stream && !IsStreamFormat(setup.DriverName)) {
        throw ELayerError("OUTPUT " + Quoted(output) + " is " +
                          (setup.StandardOutput ? "standard output" : "no regular file") +
                          ", and " + setup.DriverName +
                          " cannot be written as a stream: write it to a file, or choose "
                          "GeoJSON, GeoJSONSeq, KML or GPX");
    }
    const bool outputFolder =
        setup.DriverName == "ESRI Shapefile" && LowerExtension(output) != ".shp";
    if (!stream) {
        // Again with the driver known: a Shapefile's or a GeoPackage's files beside OUTPUT.
        RefuseOutputOverInput(inputFiles, input, output, outputFolder,
                              setup.DriverName == "ESRI Shapefile", setup.DriverName == "GPKG");
    }
    if (setup.DriverName == "GPKG" && !stream && GeoPackageInUse(setup.Pending->Target())) {
        throw ELayerError("OUTPUT " + Quoted(output) +
                          " is open in another program that may write to it: close it first");
    }
    FitLayersToFormat(setup, input, output, settings, outputFolder, note);
    setup.Target = std::make_unique<OGRSpatialReference>();
    if (setup.Target->importFromEPSG(setup.Plan.TargetCode) != OGRERR_NONE) {
        throw ELayerError("GDAL does not know EPSG:" + std::to_string(setup.Plan.TargetCode) +
                          GdalReason());
    }
    setup.Target->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    return setup;
}

} // namespace geodatum
