// The written output checked before it replaces anything: synced, read back and counted, with
// the file system's reason where a driver did not report a failed write; and standard output
// written whole from it.
#pragma once

#include "layers/gdal_messages.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace geodatum {

// Copies the written file to standard output, whole; throws ELayerError when a write fails.
void CopyToStandardOutput(const std::filesystem::path& written);

// Reads the written dataset back and counts its features: a driver that does not report a
// failed write (GeoJSON, KML, GPX) leaves a file that is short or does not read. Throws
// ELayerError naming OUTPUT with the file system's reason where it has one.
// gpxPoints says a GPX's routes and tracks were written through their points.
void CheckWritten(const std::filesystem::path& written, const std::string& output,
                  const std::string& driver, std::int64_t expected, bool gpxPoints,
                  TGdalMessages& messages);

} // namespace geodatum
