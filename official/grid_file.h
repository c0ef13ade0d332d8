// The grid files the official operations read, checked before any point goes through them: a
// GeoTIFF grid's structure lies within its file, its data are those published (the bundled grids,
// by their SHA-256) or decode (any other grid), and the extents of its grids are known, so that a
// point inside a grid that PROJ reports as outside it is seen as the read failure it is.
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

// The file beside the bundled grids listing the SHA-256 of each as published, in sha256sum's
// format ("DIGEST  NAME" lines).
inline constexpr std::string_view GridDigestsFile = "SHA256SUMS";

// Checks the file of a grid: every image it holds has a size, and every block of its data lies
// within the file. Then its data: a grid in bundledDirectory whose name GridDigestsFile there
// lists must have the listed SHA-256; any other GeoTIFF grid must have every strip or tile of
// every image decode (each deflate stream to its end, checked by its own checksum), with nothing
// libtiff says reaching standard error. Returns the extents of its georeferenced images, empty
// for a file that is not a GeoTIFF (PROJ's other grid formats are read by PROJ alone).
// A file passes once per process: a later check of the same path, with the same size, times and
// digest to match, returns at once. Thread-safe.
// Throws EOfficialError "grid NAME could not be read: REASON (PATH)", REASON such as "the file is
// empty", "the file ends at byte 20000, inside its data", "its data does not match the published
// file's SHA-256", "strip 2 cannot be decoded: ZIPDecode: Decoding error at scanline 0".
std::vector<TGridExtent> CheckGridFile(const std::filesystem::path& path, std::string_view name,
                                       const std::filesystem::path& bundledDirectory);

} // namespace geodatum
