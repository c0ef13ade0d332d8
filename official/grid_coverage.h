// Where a horizontal shift grid has data, read from the grid file itself, for drawing the
// coverage of an operation that uses it.
#pragma once

#include "official/official_converter.h"
#include "official/proj_context.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace geodatum {

// The cells of a grid: a lattice of Columns x Rows cells of equal size in degrees, row 0 the
// northernmost, column 0 the westernmost; West to East and South to North are the outer edges of
// the outer cells.
struct TGridCoverage {
    std::string Name; // the file's name, "br_ibge_SAD69_003.tif"
    double West = 0.0;
    double South = 0.0;
    double East = 0.0;
    double North = 0.0;
    int Columns = 0;
    int Rows = 0;
    std::vector<bool> HasData; // Columns * Rows, row after row

    bool Covers(int column, int row) const {
        return HasData[static_cast<std::size_t>(row) * static_cast<std::size_t>(Columns) +
                       static_cast<std::size_t>(column)];
    }
};

// The name of the first grid file an operation's parameters name (a word ending in ".tif",
// ".gsb", ".gtx" or ".byn"), or std::nullopt when it uses none.
std::optional<std::string> GridFileOf(const TOperationInfo& operation);

// The grid file of that name in the bundled grids' folder, else in PROJ's data folder; an empty
// path when in neither.
std::filesystem::path FindGridFile(const TProjPaths& paths, const std::string& name);

// Reads the coverage of a GeoTIFF grid of 32-bit floating-point samples (PROJ's grid format): a
// cell has data when its first sample is neither NaN nor the file's no-data value. The extent is
// that of the cells' areas, from the tie point and the pixel scale; where the samples stand for
// points (GeoTIFF's PixelIsPoint, as in PROJ's grids), each cell is centred on its sample. Throws
// EOfficialError
// ("cannot read the grid FILE: REASON") for a file that cannot be read or is not such a grid.
TGridCoverage ReadGridCoverage(const std::filesystem::path& file);

} // namespace geodatum
