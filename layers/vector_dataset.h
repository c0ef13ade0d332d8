// The names the batch command takes for GIS datasets, and GDAL's driver for each extension. No
// GDAL header: the command decides with it before it opens the module that links GDAL.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

namespace geodatum {

// Each extension (lower case, with its dot) and the GDAL driver that writes it.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 7> VectorDrivers = {{
    {".gpkg", "GPKG"},
    {".shp", "ESRI Shapefile"},
    {".geojson", "GeoJSON"},
    {".json", "GeoJSON"},
    {".kml", "KML"},
    {".gpx", "GPX"},
    {".fgb", "FlatGeobuf"},
}};

// The extensions of VectorDrivers in their order, for the texts that name them: joined by
// separator, the last by last; ".gpkg, .shp, .geojson, .json, .kml, .gpx or .fgb" by default.
inline std::string VectorExtensionList(std::string_view separator = ", ",
                                       std::string_view last = " or ") {
    std::string text;
    for (std::size_t i = 0; i < VectorDrivers.size(); ++i) {
        if (i > 0) {
            text += i + 1 == VectorDrivers.size() ? last : separator;
        }
        text += VectorDrivers[i].first;
    }
    return text;
}

// A path's extension in lower case, with its dot: ".gpkg"; empty when it has none.
inline std::string LowerExtension(const std::filesystem::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Whether the batch command takes a path for a vector dataset: a folder (of Shapefiles), or a
// name ending in one of VectorDrivers' extensions, in any case.
inline bool IsVectorDatasetName(const std::string& path) {
    std::error_code error;
    if (path != "-" && std::filesystem::is_directory(path, error)) {
        return true;
    }
    const std::string extension = LowerExtension(path);
    return std::any_of(VectorDrivers.begin(), VectorDrivers.end(),
                       [&](const auto& known) { return known.first == extension; });
}

} // namespace geodatum
