// The grid files the official operations read, checked before any point goes through them: a
// GeoTIFF grid's structure lies within its file, and the extents of its grids are known, so that
// a point inside a grid that PROJ reports as outside it is seen as the read failure it is.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace geodatum {

// The rectangle of a grid's nodes, degrees (longitude east, latitude north, of the grid's own
// geographic system).
struct TGridExtent {
    double West;
    double South;
    double East;
    double North;
};

// Checks the file of a grid: every image it holds has a size, and every block of its data lies
// within the file. Returns the extents of its georeferenced images, empty for a file that is not
// a GeoTIFF (PROJ's other grid formats are read by PROJ alone). Throws EOfficialError
// "grid NAME could not be read: REASON (PATH)", REASON such as "the file is empty", "the file
// ends at byte 20000, inside its data".
std::vector<TGridExtent> CheckGridFile(const std::filesystem::path& path, std::string_view name);

} // namespace geodatum
