// A grid's coverage read from the file: the bundled grid's lattice as its header states it, and
// a tiny grid made here with cells without data.
#include "official/grid_coverage.h"

#include "official/official_error.h"
#include "official/official_test_support.h"
#include "official/tiff_messages.h"
#include "official_window/window_test_files.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <cmath>
#include <limits>

namespace geodatum {
namespace {

// The header of br_ibge_SAD69_003.tif, read field by field with Python's struct module: 181 x 233
// samples, pixel scale 1/6 degree, tie point (0, 0) -> (-63.5, 4.5), GTRasterTypeGeoKey 2
// (PixelIsPoint), so the outer cells' edges lie half a cell beyond the outer samples.
TEST(ReadGridCoverage, ReadsTheBundledGridsLattice) {
    const TGridCoverage coverage =
        ReadGridCoverage(std::filesystem::path(GEODATUM_SOURCE_GRID_DIR) / "br_ibge_SAD69_003.tif");
    EXPECT_EQ(coverage.Name, "br_ibge_SAD69_003.tif");
    EXPECT_EQ(coverage.Columns, 181);
    EXPECT_EQ(coverage.Rows, 233);
    const double half = 1.0 / 12.0;
    EXPECT_NEAR(coverage.West, -63.5 - half, 1e-12);
    EXPECT_NEAR(coverage.East, -63.5 + 180.0 / 6.0 + half, 1e-12);
    EXPECT_NEAR(coverage.North, 4.5 + half, 1e-12);
    EXPECT_NEAR(coverage.South, 4.5 - 232.0 / 6.0 - half, 1e-12);
    ASSERT_EQ(coverage.HasData.size(), 181u * 233u);
    EXPECT_TRUE(coverage.Covers(90, 116));
}

// A 3 x 2 lattice of one float band, PixelIsArea, NaN in one cell and the no-data value -99 in
// another.
TEST(ReadGridCoverage, CellsWithoutDataAreNotCovered) {
    testing::ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / "tiny.tif";
    // Read once first, so that libtiff knows the GeoTIFF tags when the file is made.
    EXPECT_THROW(ReadGridCoverage(folder.Path() / "missing.tif"), EOfficialError);
    {
        TIFF* tiff = TIFFOpen(file.c_str(), "w");
        ASSERT_NE(tiff, nullptr);
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, 3u);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, 2u);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 1);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 32);
        TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, 2u);
        const double scale[3] = {0.5, 0.25, 0.0};
        const double tiepoint[6] = {0.0, 0.0, 0.0, -50.0, -10.0, 0.0};
        TIFFSetField(tiff, 33550, 3, scale);
        TIFFSetField(tiff, 33922, 6, tiepoint);
        TIFFSetField(tiff, 42113, "-99");
        float rows[2][3] = {{1.0F, std::numeric_limits<float>::quiet_NaN(), 2.0F},
                            {-99.0F, 3.0F, 0.0F}};
        ASSERT_GE(TIFFWriteScanline(tiff, rows[0], 0, 0), 0);
        ASSERT_GE(TIFFWriteScanline(tiff, rows[1], 1, 0), 0);
        TIFFClose(tiff);
    }
    const TGridCoverage coverage = ReadGridCoverage(file);
    EXPECT_EQ(coverage.West, -50.0);
    EXPECT_EQ(coverage.East, -48.5);
    EXPECT_EQ(coverage.North, -10.0);
    EXPECT_EQ(coverage.South, -10.5);
    const std::vector<bool> expected = {true, false, true, false, true, true};
    EXPECT_EQ(coverage.HasData, expected);
}

// libtiff's complaint goes to the reading's own handler: neither to standard error nor into the
// process-wide handler's message, which is PROJ's reading's to tell.
TEST(ReadGridCoverage, RefusesWhatIsNoGrid) {
    testing::ScratchFolder folder;
    const std::filesystem::path text = folder.Path() / "grid.tif";
    testing::WriteFile(text, "not a grid\n");
    CaptureTiffMessages();
    ClearTiffMessage();
    ::testing::internal::CaptureStderr();
    try {
        ReadGridCoverage(text);
        ADD_FAILURE() << "no error";
    } catch (const EOfficialError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "cannot read the grid " + text.string() + ": not a TIFF file");
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(LastTiffMessage(), "");
}

TEST(GridFileOf, FindsTheGridAnOperationNamesAndWhereItLies) {
    TOperationInfo grid;
    grid.Parameters = "Latitude and longitude difference file: br_ibge_SAD69_003.tif";
    EXPECT_EQ(GridFileOf(grid), "br_ibge_SAD69_003.tif");
    TOperationInfo helmert;
    helmert.Parameters = "X-axis translation = -67.35 metre, Y-axis translation = 3.88 metre";
    EXPECT_EQ(GridFileOf(helmert), std::nullopt);

    const TProjPaths paths = testing::BuildTreePaths();
    EXPECT_EQ(FindGridFile(paths, "br_ibge_SAD69_003.tif"),
              paths.GridDirectory / "br_ibge_SAD69_003.tif");
    EXPECT_TRUE(FindGridFile(paths, "no_such_grid.tif").empty());
}

} // namespace
} // namespace geodatum
