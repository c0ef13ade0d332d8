// GIS layers converted between systems: vector datasets read and written through GDAL's vector
// library, every vertex of every geometry through our own per-point converter, never OGR's.
#pragma once

#include "layers/layer_error.h"
#include "official/proj_context.h"
#include "systems_run/official_run.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace geodatum {

struct TLayerSettings {
    // The source system; std::nullopt takes each layer's declared system (its CRS matched to an
    // EPSG code). Given, a layer that declares another system is refused.
    std::optional<std::string> From;
    std::string To;
    TSystemsMethod Method = TSystemsMethod::Official;
    // Each vertex converted both ways, Method's answer written, and a real field distance_m
    // added to each layer: the largest distance in metres, on the target's ellipsoid, between
    // the two answers of the feature's vertices. A vertex either method cannot convert fails its
    // feature.
    bool Compare = false;
    std::vector<std::string> Layers; // the layers to convert, in this order; empty for all
    std::string Format;              // GDAL's driver name; empty: from the output's extension
    // The encoding of the input's text (any name iconv knows: ISO-8859-1, CP1252); empty to
    // take the input's own (a Shapefile's .cpg, UTF-8 elsewhere).
    std::string InputEncoding;
    // A feature with a vertex no operation converts is left out, named through Message and
    // counted, in place of stopping the conversion.
    bool KeepGoing = false;
    // More than one: the features are read and converted on a thread of their own while the
    // output is written.
    int Threads = 1;
    // Non-zero asks the conversion to stop before the next feature, or, once every feature is
    // written, before the output is moved into place; nothing is written then.
    const std::atomic<int>* Stop = nullptr;
    std::function<void(const TMessage&)> Message; // each feature left out, with KeepGoing
    // Each remark that changes nothing of the result: a table without geometry not copied into
    // a format that holds no tables.
    std::function<void(const TMessage&)> Note;
    // Called now and then with the features read so far and the selected layers' feature count
    // (-1 when a format cannot count them cheaply).
    std::function<void(std::int64_t done, std::int64_t total)> Progress;
};

// A line of a report as a message, at its depth below the line it belongs to.
struct TReportLine {
    int Depth = 0; // indented by two blanks a step
    TMessage Message;
};

// The lines in English, each ended by a line break.
inline std::string ReportText(const std::vector<TReportLine>& lines) {
    std::string text;
    for (const TReportLine& line : lines) {
        text += std::string(static_cast<std::size_t>(2 * line.Depth), ' ') +
                EnglishText(line.Message) + "\n";
    }
    return text;
}

struct TLayerRun {
    std::int64_t Features = 0; // read from the selected layers
    std::int64_t LeftOut = 0;  // left out with KeepGoing
    bool Interrupted = false;  // stopped by Stop: no output written
    // For each layer, how many vertices each operation (or the table's rows) converted:
    // ReportText(ReportLines).
    std::string Report;
    std::vector<TReportLine> ReportLines;
};

// The kind of geometry a layer declares, whatever its dimensions.
enum class TLayerGeometry {
    None, // a table without geometry
    Point,
    Line,
    Polygon,
    MultiPoint,
    MultiLine,
    MultiPolygon,
    Collection,
    Other, // any geometry, or another kind (curves, surfaces)
};

// One layer of a dataset, as a window lists it before converting it.
struct TLayerInfo {
    std::string Name;
    TLayerGeometry Geometry = TLayerGeometry::Other;
    bool HasZ = false;          // vertices with heights
    std::int64_t Features = -1; // -1 when the format cannot count them cheaply
    int DeclaredCode = 0;       // the EPSG code of the system it declares; 0 none, -1 no code
    std::string DeclaredName;   // that system's name; empty when it declares none
};

// The layers of the vector dataset input, opened read-only as ConvertLayers opens it; ELayerError
// as ConvertLayers for an input GDAL cannot read as a vector dataset.
std::vector<TLayerInfo> DescribeLayers(const std::string& input);

// Converts the layers of the vector dataset input into a new dataset output, in the driver of
// Format or of output's extension (.gpkg GPKG, .shp ESRI Shapefile, .geojson/.json GeoJSON, .kml
// KML, .gpx GPX, .fgb FlatGeobuf). Fields with their types, layer names, geometry types and,
// GeoPackage to GeoPackage, feature ids are kept; the output layers declare the target system.
// Coordinates: longitude is x and latitude y in a geographic system; easting x and northing y in
// a projected one; z is the ellipsoidal height. A GPX into a GPX, with no Layers given, leaves
// out the input's route_points and track_points: they repeat its routes' and tracks' vertices.
//
// Everything is checked before anything is written; ELayerError for: an input GDAL cannot read
// as a vector dataset, an unknown layer, a layer without geometry, a layer without a declared
// system and no From, a layer declaring another system than From ("layer 'roads' declares
// EPSG:4326 (WGS 84), not SAD69 (EPSG:4618) given with --from"), an unknown driver or extension,
// KML or GPX with a target other than WGS 84, output naming input's file, and what
// TOfficialConverter or FindTableRoute refuse (their messages). The output is written under a
// temporary name in output's folder (a Shapefile's side files too) and renamed into place only
// when every feature was written: a failure or a stop leaves an older output untouched. A vertex
// no operation converts fails its feature ("layer 'parcels', feature 7: no operation from SAD69
// to SIRGAS2000 covers the point easting 2500000, northing 7400000"): thrown without KeepGoing.
// The input is opened read-only.
TLayerRun ConvertLayers(const std::string& input, const std::string& output,
                        const TLayerSettings& settings,
                        const TProjPaths& paths = DefaultProjPaths());

} // namespace geodatum
