// libtiff's messages kept on the thread that met them instead of printed: PROJ reads its GeoTIFF
// grids through libtiff, whose reason for a strip it could not read (memory, or the file) is
// ours to tell apart.
#pragma once

#include <string>

namespace geodatum {

// Installs libtiff's process-wide error and warning handlers once: errors are kept per thread,
// warnings dropped; nothing reaches standard error. Handles opened with handlers of their own
// keep theirs.
void CaptureTiffMessages();

// Forgets this thread's last libtiff error, before a read whose failure is to be told.
void ClearTiffMessage() noexcept;

// This thread's last libtiff error since ClearTiffMessage ("TIFFFillStrip: No space for data
// buffer at scanline 4294967295"), empty for none.
std::string LastTiffMessage();

} // namespace geodatum
