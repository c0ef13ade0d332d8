// The grids' data checked before any point goes through them: SHA-256 against FIPS 180's vectors
// and sha256sum; a damaged grid refused at start in one message, by its published digest when it
// is one of ours and by decoding its data when it is found elsewhere, with nothing on stderr.
#include "official/grid_file.h"

#include "official/official_converter.h"
#include "official/official_error.h"
#include "official/sha256.h"
#include "official_test_support.h"

#include <gtest/gtest.h>

#include <tiffio.h>

#include <array>
#include <cstdarg>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace geodatum {
namespace {

using testing::BuildTreePaths;
using testing::CopyOfTheGrids;
using testing::ScratchFolder;

constexpr std::string_view Sad69Grid = "br_ibge_SAD69_003.tif";

std::string Sha256Text(std::string_view message) {
    TSha256 sha;
    sha.Update(message.data(), message.size());
    return HexText(sha.Finish());
}

// FIPS 180-2, appendix B (the one-block, two-block and long messages), and the empty message
// (`printf '' | sha256sum`).
TEST(Sha256, KnownVectors) {
    struct Case {
        std::string Message;
        std::string_view Digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message.substr(0, 60));
        EXPECT_EQ(Sha256Text(c.Message), c.Digest);
    }
}

// A message given in pieces has the digest of the whole, however the pieces fall across the
// 64-byte blocks and the padding's 56-byte boundary.
TEST(Sha256, PiecesMakeTheDigestOfTheWhole) {
    std::string message;
    for (int i = 0; i < 1000; ++i) {
        message += static_cast<char>(i * 7 + i / 13);
    }
    for (const std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 1000u}) {
        const std::string_view whole(message.data(), length);
        for (const std::size_t piece : {1u, 3u, 55u, 64u, 100u}) {
            SCOPED_TRACE(std::to_string(length) + " bytes in pieces of " + std::to_string(piece));
            TSha256 sha;
            for (std::size_t at = 0; at < length; at += piece) {
                sha.Update(whole.data() + at, std::min(piece, length - at));
            }
            EXPECT_EQ(HexText(sha.Finish()), Sha256Text(whole));
        }
    }
}

// grids/SHA256SUMS is `sha256sum` of the files as published; each bundled grid, hashed here,
// must give the digest listed for it.
TEST(Sha256, BundledGridsHaveTheirListedDigests) {
    const std::filesystem::path grids = GEODATUM_SOURCE_GRID_DIR;
    std::ifstream sums(grids / GridDigestsFile);
    std::string digest;
    std::string name;
    int listed = 0;
    while (sums >> digest >> name) {
        SCOPED_TRACE(name);
        std::ifstream file(grids / name, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)),
                                std::istreambuf_iterator<char>());
        EXPECT_EQ(Sha256Text(bytes), digest);
        ++listed;
    }
    EXPECT_EQ(listed, static_cast<int>(BundledGrids.size()));
}

// libtiff's handle on a file in a test, saying nothing on stderr.
int Quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TTiffCloser {
    void operator()(TIFF* tiff) const noexcept { TIFFClose(tiff); }
};

std::unique_ptr<TIFF, TTiffCloser> OpenTiff(const std::filesystem::path& path, const char* mode) {
    TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options, Quiet, nullptr);
    TIFFOpenOptionsSetWarningHandlerExtR(options, Quiet, nullptr);
    std::unique_ptr<TIFF, TTiffCloser> tiff(TIFFOpenExt(path.c_str(), mode, options));
    TIFFOpenOptionsFree(options);
    EXPECT_TRUE(tiff) << path;
    return tiff;
}

// Where block (strip or tile) `block` of the file's first image starts, from its own tags.
std::uint64_t BlockOffset(const std::filesystem::path& path, std::uint32_t block) {
    const auto tiff = OpenTiff(path, "r");
    std::uint64_t* offsets = nullptr;
    const bool found =
        TIFFGetField(tiff.get(),
                     TIFFIsTiled(tiff.get()) ? TIFFTAG_TILEOFFSETS : TIFFTAG_STRIPOFFSETS,
                     &offsets) != 0;
    EXPECT_TRUE(found);
    return found ? offsets[block] : 0;
}

void WriteBytes(const std::filesystem::path& path, std::uint64_t offset,
                const std::vector<unsigned char>& bytes) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(file.good()) << path;
}

void FlipBit(const std::filesystem::path& path, std::uint64_t offset) {
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekg(static_cast<std::streamoff>(offset));
    const int byte = file.get();
    file.seekp(static_cast<std::streamoff>(offset));
    file.put(static_cast<char>(byte ^ 0x10));
    ASSERT_TRUE(file.good()) << path;
}

// The value of the Predictor tag (317, a SHORT held in its entry) of the first image of a
// little-endian classic TIFF, as the bundled grids are, set to `value`.
void SetPredictor(const std::filesystem::path& path, std::uint16_t value) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto at = [&bytes](std::size_t offset, int size) {
        std::uint64_t number = 0;
        for (int i = size - 1; i >= 0; --i) {
            number = (number << 8) | static_cast<unsigned char>(bytes.at(offset + i));
        }
        return number;
    };
    ASSERT_EQ(bytes.substr(0, 4), std::string("II*\0", 4));
    const std::uint64_t directory = at(4, 4);
    for (std::uint64_t entry = 0; entry < at(directory, 2); ++entry) {
        const std::uint64_t offset = directory + 2 + 12 * entry;
        if (at(offset, 2) == TIFFTAG_PREDICTOR) {
            WriteBytes(path, offset + 8,
                       {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)});
            return;
        }
    }
    ADD_FAILURE() << "no Predictor tag in " << path;
}

// The damages made inside the SAD69 grid's data. The grid holds its four bands as four deflate
// strips of 181 x 233 floats with the floating-point predictor (gdalinfo: Block=181x233,
// COMPRESSION=DEFLATE, PREDICTOR=3).
enum class TDamage {
    None,
    // Zeros over 16 bytes in the middle of strip 0: libtiff inflates it to a strip of the right
    // size without a word, and PROJ then moves points by wrong shifts; only the deflate stream's
    // checksum shows it.
    ZeroedInStrip0,
    // One bit of strip 1, early in its data: the deflate stream no longer decodes.
    BitFlippedInStrip1,
    // The Predictor tag set to 7, which no reader knows.
    UnknownPredictor,
};

void Damage(const std::filesystem::path& grid, TDamage damage) {
    switch (damage) {
    case TDamage::None:
        break;
    case TDamage::ZeroedInStrip0:
        WriteBytes(grid, BlockOffset(grid, 0) + 40000, std::vector<unsigned char>(16, 0));
        break;
    case TDamage::BitFlippedInStrip1:
        FlipBit(grid, BlockOffset(grid, 1) + 1000);
        break;
    case TDamage::UnknownPredictor:
        SetPredictor(grid, 7);
        break;
    }
}

// Where the converter finds the SAD69 grid: in the bundled folder with its digest listed; there
// but left out of the list; or in the PROJ data folder, with the bundled folder complete
// without it.
enum class TPlace { Bundled, Unlisted, ProjData };

// The folders of a case: a copy of the bundled grids, the SAD69 grid moved or unlisted as the
// place says, and its path.
struct TCaseFolders {
    TProjPaths Paths;
    std::filesystem::path Grid;
};

TCaseFolders Arrange(const std::filesystem::path& folder, TPlace place) {
    const std::filesystem::path bundled = folder / "grids";
    const std::filesystem::path data = folder / "proj";
    std::filesystem::create_directories(bundled);
    std::filesystem::create_directories(data);
    const TProjPaths built = BuildTreePaths();
    for (const std::string_view grid : BundledGrids) {
        std::filesystem::copy_file(built.GridDirectory / grid, bundled / grid);
    }
    std::ifstream sums(built.GridDirectory / GridDigestsFile);
    std::ofstream copy(bundled / GridDigestsFile);
    for (std::string line; std::getline(sums, line);) {
        if (place != TPlace::Unlisted || !line.ends_with(Sad69Grid)) {
            copy << line << '\n';
        }
    }
    if (place != TPlace::ProjData) {
        return {{bundled, built.ProjDataDirectory}, bundled / Sad69Grid};
    }
    std::filesystem::create_symlink(built.ProjDataDirectory / "proj.db", data / "proj.db");
    std::filesystem::rename(bundled / Sad69Grid, data / Sad69Grid);
    return {{bundled, data}, data / Sad69Grid};
}

// A damaged grid is refused when the converter is made, naming the grid, in one message and
// nothing on stderr: one of ours by its published digest, whatever the damage; one found
// elsewhere by decoding it. An intact grid found elsewhere passes and moves the points as the
// bundled one does. The reasons as peers give them for the same damaged files: Python's
// `zlib.decompress(strip 0's bytes)` "Error -3 ... incorrect data check" (while libtiff decodes
// that strip without a word); libtiff's TIFFReadEncodedStrip with a printing error handler,
// "ZIPDecode: Decoding error at scanline 0" for strip 1 and "PredictorSetup: "Predictor" value 7
// not supported" for strip 0.
TEST(GridFile, DamagedGridIsRefusedAtStartOnceItsDataAreRead) {
    struct Case {
        TPlace Place;
        TDamage Damage;
        std::string_view Reason; // empty: the converter is made
    };
    constexpr std::string_view NotPublished =
        "its data does not match the published file's SHA-256";
    constexpr std::string_view Checksum =
        "strip 0 cannot be decoded: its deflate data are damaged (incorrect data check)";
    constexpr std::string_view Inflate =
        "strip 1 cannot be decoded: ZIPDecode: Decoding error at scanline 0";
    constexpr std::string_view Predictor =
        "strip 0 cannot be decoded: PredictorSetup: \"Predictor\" value 7 not supported";
    const Case cases[] = {
        {TPlace::Bundled, TDamage::None, ""},
        {TPlace::Bundled, TDamage::ZeroedInStrip0, NotPublished},
        {TPlace::Bundled, TDamage::BitFlippedInStrip1, NotPublished},
        {TPlace::Bundled, TDamage::UnknownPredictor, NotPublished},
        {TPlace::Unlisted, TDamage::None, ""},
        {TPlace::Unlisted, TDamage::ZeroedInStrip0, Checksum},
        {TPlace::ProjData, TDamage::None, ""},
        {TPlace::ProjData, TDamage::ZeroedInStrip0, Checksum},
        {TPlace::ProjData, TDamage::BitFlippedInStrip1, Inflate},
        {TPlace::ProjData, TDamage::UnknownPredictor, Predictor},
    };
    const ScratchFolder folder;
    const TOfficialPoint saoPaulo{-23.55, -46.63, 760.0};
    const TOfficialPoint expected =
        TOfficialConverter(TProjContext(BuildTreePaths()), "SAD69", "SIRGAS2000")
            .ConvertPoint(saoPaulo);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(index));
        const TCaseFolders arranged = Arrange(folder.Path() / std::to_string(index++), c.Place);
        Damage(arranged.Grid, c.Damage);
        ::testing::internal::CaptureStderr();
        try {
            TOfficialConverter converter(TProjContext(arranged.Paths), "SAD69", "SIRGAS2000");
            EXPECT_EQ(c.Reason, "") << "converter made";
            const TOfficialPoint moved = converter.ConvertPoint(saoPaulo);
            EXPECT_EQ(moved.First, expected.First);
            EXPECT_EQ(moved.Second, expected.Second);
        } catch (const EOfficialError& error) {
            EXPECT_EQ(error.what(), "grid " + std::string(Sad69Grid) +
                                        " could not be read: " + std::string(c.Reason) + " (" +
                                        arranged.Grid.string() + ")");
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

// A small float grid written with libtiff, in strips of 8 rows or tiles of 16 x 16, as other
// producers of grids write them.
struct TGridLayout {
    std::uint16_t Compression;
    std::uint16_t Predictor;
    bool Tiled;
};

void WriteGrid(const std::filesystem::path& path, const TGridLayout& layout) {
    constexpr std::uint32_t Width = 64;
    constexpr std::uint32_t Height = 32;
    const auto tiff = OpenTiff(path, "w");
    TIFFSetField(tiff.get(), TIFFTAG_IMAGEWIDTH, Width);
    TIFFSetField(tiff.get(), TIFFTAG_IMAGELENGTH, Height);
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, 1);
    TIFFSetField(tiff.get(), TIFFTAG_BITSPERSAMPLE, 32);
    TIFFSetField(tiff.get(), TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP);
    TIFFSetField(tiff.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK);
    TIFFSetField(tiff.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tiff.get(), TIFFTAG_COMPRESSION, layout.Compression);
    TIFFSetField(tiff.get(), TIFFTAG_PREDICTOR, layout.Predictor);
    // Shifts of a few tenths of a second varying smoothly, as a grid's do.
    std::vector<float> values(Width * Height);
    for (std::uint32_t row = 0; row < Height; ++row) {
        for (std::uint32_t column = 0; column < Width; ++column) {
            values[row * Width + column] = 0.25f + 0.001f * static_cast<float>(row * column) +
                                           0.01f * static_cast<float>(column);
        }
    }
    if (layout.Tiled) {
        TIFFSetField(tiff.get(), TIFFTAG_TILEWIDTH, 16);
        TIFFSetField(tiff.get(), TIFFTAG_TILELENGTH, 16);
        std::vector<float> tile(16 * 16);
        std::uint32_t index = 0;
        for (std::uint32_t top = 0; top < Height; top += 16) {
            for (std::uint32_t left = 0; left < Width; left += 16) {
                for (std::uint32_t row = 0; row < 16; ++row) {
                    for (std::uint32_t column = 0; column < 16; ++column) {
                        tile[row * 16 + column] = values[(top + row) * Width + left + column];
                    }
                }
                ASSERT_GT(TIFFWriteEncodedTile(tiff.get(), index++, tile.data(),
                                               static_cast<tmsize_t>(tile.size() * 4)),
                          0);
            }
        }
    } else {
        TIFFSetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, 8);
        for (std::uint32_t strip = 0; strip < Height / 8; ++strip) {
            ASSERT_GT(TIFFWriteEncodedStrip(tiff.get(), strip, values.data() + strip * 8 * Width,
                                            static_cast<tmsize_t>(8 * Width * 4)),
                      0);
        }
    }
}

// Any grid found elsewhere is decoded as written: LZW and deflate, in strips and in tiles, with
// either predictor. Block 1 is damaged by four bytes of ones a few bytes into its data, which no
// LZW table and no deflate stream holds. The texts after "cannot be decoded:" are what libtiff
// itself reports for these files, read by a separate program with TIFFReadEncodedStrip or
// TIFFReadEncodedTile and an error handler printing module and text (for LZW, the module is the
// file's name, which the message already ends with).
TEST(GridFile, EveryBlockOfAGridFoundElsewhereIsDecoded) {
    struct Case {
        TGridLayout Layout;
        std::string_view Reason;
    };
    const Case cases[] = {
        {{COMPRESSION_LZW, PREDICTOR_HORIZONTAL, false},
         "strip 1 cannot be decoded: Using code not yet in table"},
        {{COMPRESSION_LZW, PREDICTOR_FLOATINGPOINT, true},
         "tile 1 cannot be decoded: Using code not yet in table"},
        {{COMPRESSION_ADOBE_DEFLATE, PREDICTOR_FLOATINGPOINT, false},
         "strip 1 cannot be decoded: ZIPDecode: Decoding error at scanline 8"},
        {{COMPRESSION_ADOBE_DEFLATE, PREDICTOR_HORIZONTAL, true},
         "tile 1 cannot be decoded: ZIPDecode: Decoding error at scanline 16"},
    };
    const ScratchFolder folder;
    const std::filesystem::path elsewhere = folder.Path() / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(index));
        const std::filesystem::path grid = elsewhere / ("grid" + std::to_string(index++) + ".tif");
        WriteGrid(grid, c.Layout);
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(CheckGridFile(grid, "grid.tif", BuildTreePaths().GridDirectory));
        WriteBytes(grid, BlockOffset(grid, 1) + 4, {0xff, 0xff, 0xff, 0xff});
        try {
            CheckGridFile(grid, "grid.tif", BuildTreePaths().GridDirectory);
            ADD_FAILURE() << "damaged grid passed";
        } catch (const EOfficialError& error) {
            EXPECT_EQ(error.what(), "grid grid.tif could not be read: " + std::string(c.Reason) +
                                        " (" + grid.string() + ")");
        }
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    }
}

// A file that passed is read again once it has changed: the same path damaged later, with a
// later modification time, is refused. Workers checking one grid together all get its extents.
TEST(GridFile, APassHoldsOnlyForTheFileAsItWas) {
    const ScratchFolder folder;
    const TProjPaths paths = CopyOfTheGrids(folder);
    const std::filesystem::path grid = paths.GridDirectory / Sad69Grid;
    std::vector<std::vector<TGridExtent>> extents(8);
    std::vector<std::thread> workers;
    for (auto& each : extents) {
        workers.emplace_back(
            [&grid, &each, &paths] { each = CheckGridFile(grid, Sad69Grid, paths.GridDirectory); });
    }
    for (std::thread& worker : workers) {
        worker.join();
    }
    for (const auto& each : extents) {
        ASSERT_EQ(each.size(), 1u);
        // gdalinfo: the corners of the pixels at -63.5833333 W, -34.25 S, 4.5833333 N, pixels
        // of 0.1666667 degrees whose centres are the nodes (AREA_OR_POINT=Point).
        EXPECT_NEAR(each[0].West, -63.5, 1e-9);
        EXPECT_NEAR(each[0].South, -34.25 + 0.5 / 6, 1e-9);
        EXPECT_NEAR(each[0].North, 4.5, 1e-9);
    }
    const auto modified = std::filesystem::last_write_time(grid);
    Damage(grid, TDamage::ZeroedInStrip0);
    std::filesystem::last_write_time(grid, modified + std::chrono::seconds(1));
    EXPECT_THROW(CheckGridFile(grid, Sad69Grid, paths.GridDirectory), EOfficialError);
}

} // namespace
} // namespace geodatum
