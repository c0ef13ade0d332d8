// The written output checked before it replaces anything.
#include "layers/output_check.h"

#include "layers/gdal_handles.h"
#include "layers/layer_error.h"

#include "platform/safe_output.h"

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace geodatum {

namespace fs = std::filesystem;

namespace {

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

} // namespace

// Copies the written file to standard output, whole; throws ELayerError when a write fails.
void CopyToStandardOutput(const fs::path& written) {
    if (const int error = CopyFileInto(written.string(), STDOUT_FILENO); error != 0) {
        throw ELayerError("cannot write standard output: " + std::string(std::strerror(error)));
    }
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

} // namespace geodatum
