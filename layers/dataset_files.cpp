// Which files a dataset is made of, compared by what they are (the same inode) and by where they
// would be (the same normalised path), since an output's files need not exist yet.
#include "layers/dataset_files.h"

#include "layers/gdal_handles.h"
#include "layers/layer_error.h"
#include "layers/vector_dataset.h"

#include "platform/safe_output.h"

#include <gdal_priv.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <system_error>

namespace geodatum {

namespace {

namespace fs = std::filesystem;

// What a Shapefile may have beside its .shp: its own parts and the side files GIS add.
constexpr const char* ShapefileSuffixes[] = {".shp", ".shx", ".dbf", ".prj",    ".cpg",
                                             ".qix", ".sbn", ".sbx", ".shp.xml"};
// These are appended to the whole path rather than to its stem, so "a/roads.gpkg" adds
// "a/roads.gpkg-wal", "a/roads.gpkg-shm" and "a/roads.gpkg-journal".
constexpr const char* GeoPackageSuffixes[] = {"-wal", "-shm", "-journal"};

// Where a path is, links and "." and ".." resolved as far as it exists.
fs::path Normal(const std::string& path) {
    std::error_code error;
    fs::path normal = fs::weakly_canonical(fs::absolute(path, error), error);
    // When resolving reports an error, the path is only normalised lexically, "a/./b/../c"
    // becoming "a/c", and a relative path stays relative.
    return error ? fs::path(path).lexically_normal() : normal;
}

// The same file, or the same place for a file that does not exist yet.
bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    // Only when both exist are they compared by IsSameFile; otherwise, or when existence cannot be
    // checked, their normalised paths decide, so an output not yet written still matches its
    // input's place.
    if (fs::exists(a, error) && fs::exists(b, error)) {
        return IsSameFile(a, b);
    }
    return Normal(a) == Normal(b);
}

// Whether inner lies inside outer (not equal to it).
bool Inside(const fs::path& inner, const fs::path& outer) {
    // The walk is by component, not by character: outer "/d/a" holds "/d/a/b" but not "/d/ab", and
    // equal paths leave innerAt at the end, giving false.
    const auto [outerEnd, innerAt] =
        std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
    return outerEnd == outer.end() && innerAt != inner.end();
}

bool IsFolder(const std::string& path) {
    std::error_code error;
    // A path that does not exist or cannot be examined counts as no folder.
    return fs::is_directory(path, error);
}

// The path without a Shapefile's or a GeoPackage's suffix: "a/roads" of "a/roads.shp.xml".
std::string StemOf(const std::string& path) {
    for (const char* suffix : ShapefileSuffixes) {
        // Each suffix is tried as listed and then in upper case; a mixed-case ending such as
        // ".Shp" falls through to the extension below.
        const std::string upper = [&] {
            std::string text = suffix;
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
            return text;
        }();
        for (const std::string& ending : {std::string(suffix), upper}) {
            // The length test keeps a name that is only the suffix, such as ".shp", from becoming
            // empty.
            if (path.size() > ending.size() && path.ends_with(ending)) {
                return path.substr(0, path.size() - ending.size());
            }
        }
    }
    // Any other path loses its last extension only: "a/roads.gpkg" gives "a/roads".
    return fs::path(path).replace_extension().string();
}

// A file with the files that share its stem and belong to its format.
void AddWithSideFiles(std::vector<std::string>& files, const std::string& path, bool shapefile,
                      bool geoPackage) {
    // The list may repeat the path itself, as a Shapefile's stem plus ".shp", and names side files
    // whether they exist or not.
    files.push_back(path);
    if (shapefile) {
        const std::string stem = StemOf(path);
        for (const char* suffix : ShapefileSuffixes) {
            files.push_back(stem + suffix);
        }
    }
    if (geoPackage) {
        for (const char* suffix : GeoPackageSuffixes) {
            files.push_back(path + suffix);
        }
    }
}

} // namespace

std::vector<std::string> InputFiles(GDALDataset& source, const std::string& input) {
    std::vector<std::string> files;
    // A folder stands for itself; the driver's file list is not read for it.
    if (IsFolder(input)) {
        files.push_back(input);
        return files;
    }
    const std::string driver = source.GetDriverName();
    const bool shapefile = driver == "ESRI Shapefile";
    const bool geoPackage = driver == "GPKG";
    AddWithSideFiles(files, input, shapefile, geoPackage);
    // A null list gives no entries; CSLDestroy then frees what GDAL returned.
    char** list = source.GetFileList();
    for (char** file = list; file != nullptr && *file != nullptr; ++file) {
        AddWithSideFiles(files, *file, shapefile, geoPackage);
    }
    CSLDestroy(list);
    return files;
}

void RefuseOutputOverInput(const std::vector<std::string>& inputFiles, const std::string& input,
                           const std::string& output, bool outputFolder, bool shapefile,
                           bool geoPackage) {
    const fs::path outputPath = Normal(output);
    if (SameFile(input, output)) {
        throw ELayerError("OUTPUT " + Quoted(output) + " is INPUT " + Quoted(input) +
                          ": the input is never written");
    }
    std::vector<std::string> outputFiles;
    // An output folder has no side files of its own; it is held against the inputs by containment
    // alone.
    if (!outputFolder) {
        AddWithSideFiles(outputFiles, output, shapefile, geoPackage);
    }
    for (const std::string& inputFile : inputFiles) {
        const fs::path inputPath = Normal(inputFile);
        if (IsFolder(inputFile)) {
            // For folder input "/d/in", an output "/d/in/out" lies in it, and an output folder
            // "/d" holds it; either is refused.
            if (inputPath == outputPath || Inside(outputPath, inputPath) ||
                (outputFolder && Inside(inputPath, outputPath))) {
                throw ELayerError("OUTPUT " + Quoted(output) +
                                  (Inside(outputPath, inputPath) ? " lies in" : " holds") +
                                  " the folder INPUT " + Quoted(input) +
                                  ": the input is never written");
            }
            continue;
        }
        if (outputFolder && Inside(inputPath, outputPath)) {
            throw ELayerError("OUTPUT " + Quoted(output) + " is the folder that holds INPUT " +
                              Quoted(input) + ": the input is never written");
        }
        // Side files catch an overlap the paths hide: input "a/roads.shp" and Shapefile output
        // "a/roads.dbf" share the stem "a/roads", so the output would write "a/roads.shp".
        for (const std::string& outputFile : outputFiles) {
            if (SameFile(inputFile, outputFile)) {
                throw ELayerError("OUTPUT " + Quoted(output) + " would write " +
                                  Quoted(fs::path(outputFile).filename().string()) +
                                  ", a file of INPUT " + Quoted(input) +
                                  ": the input is never written");
            }
        }
    }
}

bool IsShapefileSuffix(std::string_view suffix) {
    return std::any_of(
        std::begin(ShapefileSuffixes), std::end(ShapefileSuffixes), [&](std::string_view part) {
            // Only the given suffix is lowered, so the list must stay in lower case: ".SHP.XML"
            // matches ".shp.xml".
            return part.size() == suffix.size() &&
                   std::equal(part.begin(), part.end(), suffix.begin(), [](char a, char b) {
                       return a == std::tolower(static_cast<unsigned char>(b));
                   });
        });
}

std::vector<std::string> UnopenedShapefiles(const std::string& folder,
                                            const std::vector<std::string>& layerNames) {
    const std::set<std::string> opened(layerNames.begin(), layerNames.end());
    std::set<std::string> stems;
    std::set<std::string> withShp;
    std::error_code error;
    // When the folder cannot be listed, the error leaves the loop without entries and no file is
    // reported.
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const std::string extension = LowerExtension(entry.path());
        // A stem with a .dbf but no .shp still counts, as a table without geometry.
        if (extension == ".shp") {
            withShp.insert(entry.path().stem().string());
            stems.insert(entry.path().stem().string());
        } else if (extension == ".dbf") {
            stems.insert(entry.path().stem().string());
        }
    }
    std::vector<std::string> missing;
    // With "roads.shp", "roads.dbf" and "notes.dbf" in the folder and "roads" opened, only
    // "notes.dbf" is returned; the set keeps the result sorted and free of repeats.
    for (const std::string& stem : stems) {
        if (!opened.contains(stem)) {
            missing.push_back(stem + (withShp.contains(stem) ? ".shp" : ".dbf"));
        }
    }
    return missing;
}

} // namespace geodatum
