// The grid's lattice read with libtiff (which PROJ itself reads its grids with): the GeoTIFF tags
// that place it, and its first band row after row.
#include "official/grid_coverage.h"

#include "official/official_error.h"

#include <tiffio.h>

#include <cmath>
#include <cstdarg>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string_view>

namespace geodatum {

namespace {

// GeoTIFF's tags that place the lattice, and GDAL's no-data text.
constexpr ttag_t ModelPixelScaleTag = 33550;
constexpr ttag_t ModelTiepointTag = 33922;
constexpr ttag_t GeoKeyDirectoryTag = 34735;
constexpr ttag_t GdalNoDataTag = 42113;
// GeoTIFF's key telling whether a sample stands for a cell's area or for a point at its centre.
constexpr std::uint16_t RasterTypeKey = 1025;
constexpr std::uint16_t RasterPixelIsPoint = 2;

// libtiff skips tags it does not know; these are declared to it once, for every file.
char PixelScaleName[] = "ModelPixelScaleTag";
char TiepointName[] = "ModelTiepointTag";
char KeysName[] = "GeoKeyDirectoryTag";
char NoDataName[] = "GDALNoDataValue";
const TIFFFieldInfo GeoFields[] = {
    {ModelPixelScaleTag, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, PixelScaleName},
    {ModelTiepointTag, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, TiepointName},
    {GeoKeyDirectoryTag, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, KeysName},
    {GdalNoDataTag, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, NoDataName},
};
TIFFExtendProc ParentExtender = nullptr;

void ExtendTags(TIFF* tiff) {
    TIFFMergeFieldInfo(tiff, GeoFields, sizeof GeoFields / sizeof GeoFields[0]);
    if (ParentExtender != nullptr) {
        ParentExtender(tiff);
    }
}

void DeclareGeoTags() {
    static std::once_flag once;
    std::call_once(once, [] { ParentExtender = TIFFSetTagExtender(ExtendTags); });
}

// The handle's own handlers: what libtiff says of a grid that cannot be read becomes the
// refusal below, and its warnings (GeoTIFF keys it does not know) are dropped; neither reaches
// standard error nor the process-wide handlers, which keep PROJ's reading of grids.
int IgnoreTiffMessage(TIFF*, void*, const char*, const char*, va_list) {
    return 1; // handled
}

struct TTiffCloser {
    void operator()(TIFF* tiff) const noexcept { TIFFClose(tiff); }
};

TIFF* OpenTiff(const std::filesystem::path& file) {
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(
        TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    if (!options) {
        throw std::bad_alloc();
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), IgnoreTiffMessage, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), IgnoreTiffMessage, nullptr);
    return TIFFOpenExt(file.c_str(), "r", options.get());
}

[[noreturn]] void Refuse(const std::filesystem::path& file, std::string_view reason) {
    throw EOfficialError("cannot read the grid " + file.string() + ": " + std::string(reason));
}

bool EndsWith(std::string_view word, std::string_view end) {
    return word.size() > end.size() && word.substr(word.size() - end.size()) == end;
}

} // namespace

std::optional<std::string> GridFileOf(const TOperationInfo& operation) {
    const std::string_view text = operation.Parameters;
    constexpr std::string_view Separators = " ,;:()\t";
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t begin = text.find_first_not_of(Separators, at);
        if (begin == std::string_view::npos) {
            break;
        }
        std::size_t end = text.find_first_of(Separators, begin);
        end = end == std::string_view::npos ? text.size() : end;
        const std::string_view word = text.substr(begin, end - begin);
        for (const std::string_view extension : {".tif", ".gsb", ".gtx", ".byn"}) {
            if (EndsWith(word, extension)) {
                return std::string(word);
            }
        }
        at = end;
    }
    return std::nullopt;
}

std::filesystem::path FindGridFile(const TProjPaths& paths, const std::string& name) {
    for (const std::filesystem::path& folder : {paths.GridDirectory, paths.ProjDataDirectory}) {
        std::error_code error;
        const std::filesystem::path file = folder / name;
        if (std::filesystem::is_regular_file(file, error)) {
            return file;
        }
    }
    return {};
}

TGridCoverage ReadGridCoverage(const std::filesystem::path& file) {
    DeclareGeoTags();
    const std::unique_ptr<TIFF, TTiffCloser> tiff(OpenTiff(file));
    if (!tiff) {
        Refuse(file, "not a TIFF file");
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::uint16_t samples = 1;
    std::uint16_t bits = 0;
    std::uint16_t format = SAMPLEFORMAT_UINT;
    std::uint16_t planar = PLANARCONFIG_CONTIG;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLEFORMAT, &format);
    TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_PLANARCONFIG, &planar);
    if (width == 0 || height == 0 || width > 100'000 || height > 100'000) {
        Refuse(file, "no lattice");
    }
    if (TIFFIsTiled(tiff.get()) || bits != 32 || format != SAMPLEFORMAT_IEEEFP || samples == 0) {
        Refuse(file, "not a lattice of 32-bit floating-point samples in strips");
    }
    std::uint16_t count = 0; // a variable count of at most 65535 values (TIFF_VARIABLE)
    double* scale = nullptr;
    double* tiepoint = nullptr;
    if (!TIFFGetField(tiff.get(), ModelPixelScaleTag, &count, &scale) || count < 2) {
        Refuse(file, "no pixel scale");
    }
    const double cellWidth = scale[0];
    const double cellHeight = scale[1];
    if (!TIFFGetField(tiff.get(), ModelTiepointTag, &count, &tiepoint) || count < 6) {
        Refuse(file, "no tie point");
    }
    // The tie point places the raster's corner (0, 0) at a longitude and latitude; where the
    // samples are points (PROJ's grids), that corner is the first sample's centre.
    double west = tiepoint[3] - tiepoint[0] * cellWidth;
    double north = tiepoint[4] + tiepoint[1] * cellHeight;
    std::uint16_t* keys = nullptr;
    if (TIFFGetField(tiff.get(), GeoKeyDirectoryTag, &count, &keys) && count >= 4) {
        for (std::uint16_t key = 4; key + 3 < count; key = static_cast<std::uint16_t>(key + 4)) {
            if (keys[key] == RasterTypeKey && keys[key + 1] == 0 &&
                keys[key + 3] == RasterPixelIsPoint) {
                west -= cellWidth / 2.0;
                north += cellHeight / 2.0;
            }
        }
    }
    std::optional<float> noData;
    char* noDataText = nullptr;
    if (TIFFGetField(tiff.get(), GdalNoDataTag, &noDataText) && noDataText != nullptr) {
        noData = std::strtof(noDataText, nullptr);
    }

    TGridCoverage coverage;
    coverage.Name = file.filename().string();
    coverage.West = west;
    coverage.North = north;
    coverage.East = west + width * cellWidth;
    coverage.South = north - height * cellHeight;
    coverage.Columns = static_cast<int>(width);
    coverage.Rows = static_cast<int>(height);
    coverage.HasData.assign(static_cast<std::size_t>(width) * height, false);
    // Separate planes keep the first band's rows first: read in order, they need no seeking in a
    // compressed strip.
    const std::size_t stride = planar == PLANARCONFIG_SEPARATE ? 1 : samples;
    std::vector<float> row(static_cast<std::size_t>(TIFFScanlineSize(tiff.get())) / sizeof(float) +
                           1);
    for (std::uint32_t y = 0; y < height; ++y) {
        if (TIFFReadScanline(tiff.get(), row.data(), y, 0) < 0) {
            Refuse(file, "a damaged lattice");
        }
        for (std::uint32_t x = 0; x < width; ++x) {
            const float value = row[x * stride];
            coverage.HasData[static_cast<std::size_t>(y) * width + x] =
                !std::isnan(value) && (!noData || value != *noData);
        }
    }
    return coverage;
}

} // namespace geodatum
