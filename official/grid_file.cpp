// The structure of a GeoTIFF grid read from its file (the image directories, the blocks of data
// they point to, the georeferencing of each image), then its data: the published digest of a
// bundled grid, every block of any other decoded once with libtiff.
#include "official/grid_file.h"

#include "official/official_error.h"
#include "official/sha256.h"

#include <tiffio.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <sys/stat.h>

namespace geodatum {

namespace {

// TIFF tags and types read here.
constexpr std::uint16_t TagImageWidth = 256;
constexpr std::uint16_t TagImageLength = 257;
constexpr std::uint16_t TagStripOffsets = 273;
constexpr std::uint16_t TagStripByteCounts = 279;
constexpr std::uint16_t TagTileOffsets = 324;
constexpr std::uint16_t TagTileByteCounts = 325;
constexpr std::uint16_t TagModelPixelScale = 33550;
constexpr std::uint16_t TagModelTiepoint = 33922;
constexpr std::uint16_t TagGeoKeyDirectory = 34735;
constexpr std::uint16_t GeoKeyRasterType = 1025;
constexpr std::uint16_t RasterPixelIsPoint = 2;

constexpr std::uint16_t TypeShort = 3;
constexpr std::uint16_t TypeLong = 4;
constexpr std::uint16_t TypeDouble = 12;
constexpr std::uint16_t TypeLong8 = 16;

// Beyond these a file is taken as damaged rather than read on.
constexpr int MaxImages = 4096;
constexpr std::uint64_t MaxValues = 1u << 24;

// A read failure of the file's structure; its text is the reason of the grid's message.
struct EBadGrid {
    std::string Reason;
};

class TTiffReader {
public:
    TTiffReader(std::ifstream& file, std::uint64_t size) : m_file(file), m_size(size) {}

    std::uint64_t Size() const { return m_size; }

    void ReadHeader() {
        std::array<unsigned char, 16> header{};
        if (m_size < 8) {
            throw EBadGrid{m_size == 0 ? "the file is empty" : "not a TIFF file"};
        }
        Read(0, header.data(), std::min<std::uint64_t>(m_size, header.size()));
        if (header[0] == 'I' && header[1] == 'I') {
            m_bigEndian = false;
        } else if (header[0] == 'M' && header[1] == 'M') {
            m_bigEndian = true;
        } else {
            throw EBadGrid{"not a TIFF file"};
        }
        const std::uint64_t version = Unsigned(header.data() + 2, 2);
        if (version == 42) {
            m_big = false;
            m_firstImage = Unsigned(header.data() + 4, 4);
        } else if (version == 43 && m_size >= 16) {
            m_big = true;
            m_firstImage = Unsigned(header.data() + 8, 8);
        } else {
            throw EBadGrid{"not a TIFF file"};
        }
    }

    std::uint64_t FirstImage() const { return m_firstImage; }

    // The tags of the image directory at offset, by tag, and the offset of the next one.
    struct TEntry {
        std::uint16_t Type;
        std::uint64_t Count;
        std::uint64_t ValueAt; // offset of the values in the file
    };
    std::uint64_t ReadDirectory(std::uint64_t offset,
                                std::vector<std::pair<std::uint16_t, TEntry>>& entries) {
        const std::uint64_t countSize = m_big ? 8 : 2;
        const std::uint64_t entrySize = m_big ? 20 : 12;
        const std::uint64_t inlineSize = m_big ? 8 : 4;
        std::array<unsigned char, 20> buffer{};
        Need(offset, countSize, "an image directory");
        Read(offset, buffer.data(), countSize);
        const std::uint64_t count = Unsigned(buffer.data(), static_cast<int>(countSize));
        Need(offset + countSize, count * entrySize + (m_big ? 8 : 4), "an image directory");
        entries.clear();
        for (std::uint64_t index = 0; index < count; ++index) {
            const std::uint64_t at = offset + countSize + index * entrySize;
            Read(at, buffer.data(), entrySize);
            TEntry entry{};
            const auto tag = static_cast<std::uint16_t>(Unsigned(buffer.data(), 2));
            entry.Type = static_cast<std::uint16_t>(Unsigned(buffer.data() + 2, 2));
            entry.Count = Unsigned(buffer.data() + 4, m_big ? 8 : 4);
            const std::uint64_t valueField = at + (m_big ? 12 : 8);
            const std::uint64_t bytes = entry.Count * TypeSize(entry.Type);
            entry.ValueAt = bytes <= inlineSize
                                ? valueField
                                : Unsigned(buffer.data() + (m_big ? 12 : 8), m_big ? 8 : 4);
            entries.emplace_back(tag, entry);
        }
        Read(offset + countSize + count * entrySize, buffer.data(), m_big ? 8 : 4);
        return Unsigned(buffer.data(), m_big ? 8 : 4);
    }

    // The values of an entry of integer type.
    std::vector<std::uint64_t> Integers(const TEntry& entry) {
        const std::uint64_t size = TypeSize(entry.Type);
        if (entry.Type != TypeShort && entry.Type != TypeLong && entry.Type != TypeLong8) {
            throw EBadGrid{"an image directory has a tag of unexpected type"};
        }
        CheckValues(entry, size);
        std::vector<unsigned char> bytes(entry.Count * size);
        Read(entry.ValueAt, bytes.data(), bytes.size());
        std::vector<std::uint64_t> values(entry.Count);
        for (std::uint64_t i = 0; i < entry.Count; ++i) {
            values[i] = Unsigned(bytes.data() + i * size, static_cast<int>(size));
        }
        return values;
    }

    std::vector<double> Doubles(const TEntry& entry) {
        if (entry.Type != TypeDouble) {
            throw EBadGrid{"the georeferencing is not in doubles"};
        }
        CheckValues(entry, 8);
        std::vector<unsigned char> bytes(entry.Count * 8);
        Read(entry.ValueAt, bytes.data(), bytes.size());
        std::vector<double> values(entry.Count);
        for (std::uint64_t i = 0; i < entry.Count; ++i) {
            const std::uint64_t bits = Unsigned(bytes.data() + i * 8, 8);
            std::memcpy(&values[i], &bits, sizeof bits);
        }
        return values;
    }

    // A block of count bytes at offset must lie within the file.
    void Need(std::uint64_t offset, std::uint64_t count, std::string_view what) const {
        if (offset > m_size || count > m_size - offset) {
            throw EBadGrid{"the file ends at byte " + std::to_string(m_size) + ", inside " +
                           std::string(what)};
        }
    }

private:
    static std::uint64_t TypeSize(std::uint16_t type) {
        switch (type) {
        case 1:
        case 2:
        case 6:
        case 7:
            return 1; // BYTE, ASCII, SBYTE, UNDEFINED
        case 3:
        case 8:
            return 2; // SHORT, SSHORT
        case 4:
        case 9:
        case 11:
        case 13:
            return 4; // LONG, SLONG, FLOAT, IFD
        case 5:
        case 10:
        case 12:
        case 16:
        case 17:
        case 18:
            return 8;
        default:
            return 1;
        }
    }

    void CheckValues(const TEntry& entry, std::uint64_t size) const {
        if (entry.Count > MaxValues) {
            throw EBadGrid{"an image directory has too many values"};
        }
        Need(entry.ValueAt, entry.Count * size, "an image directory");
    }

    void Read(std::uint64_t offset, unsigned char* out, std::uint64_t count) {
        m_file.clear();
        m_file.seekg(static_cast<std::streamoff>(offset));
        m_file.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(count));
        if (!m_file) {
            throw EBadGrid{"the file cannot be read at byte " + std::to_string(offset)};
        }
    }

    std::uint64_t Unsigned(const unsigned char* bytes, int size) const {
        std::uint64_t value = 0;
        for (int i = 0; i < size; ++i) {
            const int at = m_bigEndian ? i : size - 1 - i;
            value = (value << 8) | bytes[at];
        }
        return value;
    }

    std::ifstream& m_file;
    std::uint64_t m_size;
    bool m_bigEndian = false;
    bool m_big = false;
    std::uint64_t m_firstImage = 0;
};

// The nodes' rectangle of one image: the tie point at pixel (I, J) and the pixel size; the
// nodes are the pixels' centres unless the raster is declared PixelIsPoint, as PROJ reads it.
std::optional<TGridExtent> ExtentOf(const std::vector<double>& scale,
                                    const std::vector<double>& tiepoint, bool pixelIsPoint,
                                    std::uint64_t width, std::uint64_t height) {
    if (scale.size() < 2 || tiepoint.size() < 6 || !(scale[0] > 0.0) || !(scale[1] > 0.0)) {
        return std::nullopt;
    }
    const double half = pixelIsPoint ? 0.0 : 0.5;
    const double west = tiepoint[3] + (half - tiepoint[0]) * scale[0];
    const double north = tiepoint[4] - (half - tiepoint[1]) * scale[1];
    return TGridExtent{west, north - static_cast<double>(height - 1) * scale[1],
                       west + static_cast<double>(width - 1) * scale[0], north};
}

std::vector<TGridExtent> ReadGrid(TTiffReader& reader) {
    reader.ReadHeader();
    std::vector<TGridExtent> extents;
    std::set<std::uint64_t> seen;
    std::vector<std::pair<std::uint16_t, TTiffReader::TEntry>> entries;
    for (std::uint64_t offset = reader.FirstImage(); offset != 0;) {
        if (!seen.insert(offset).second || seen.size() > MaxImages) {
            throw EBadGrid{"its image directories run in a loop"};
        }
        const std::uint64_t next = reader.ReadDirectory(offset, entries);
        const auto find = [&entries](std::uint16_t tag) -> const TTiffReader::TEntry* {
            for (const auto& [entryTag, entry] : entries) {
                if (entryTag == tag) {
                    return &entry;
                }
            }
            return nullptr;
        };
        const auto* widthEntry = find(TagImageWidth);
        const auto* heightEntry = find(TagImageLength);
        const auto first = [&reader](const TTiffReader::TEntry* entry) -> std::uint64_t {
            if (entry == nullptr) {
                return 0;
            }
            const std::vector<std::uint64_t> values = reader.Integers(*entry);
            return values.empty() ? 0 : values.front();
        };
        const std::uint64_t width = first(widthEntry);
        const std::uint64_t height = first(heightEntry);
        if (width == 0 || height == 0) {
            throw EBadGrid{"an image has no size"};
        }
        const auto* offsetsEntry =
            find(TagTileOffsets) ? find(TagTileOffsets) : find(TagStripOffsets);
        const auto* countsEntry =
            find(TagTileOffsets) ? find(TagTileByteCounts) : find(TagStripByteCounts);
        if (offsetsEntry == nullptr || countsEntry == nullptr) {
            throw EBadGrid{"an image has no data"};
        }
        const std::vector<std::uint64_t> blockOffsets = reader.Integers(*offsetsEntry);
        const std::vector<std::uint64_t> blockSizes = reader.Integers(*countsEntry);
        if (blockOffsets.size() != blockSizes.size() || blockOffsets.empty()) {
            throw EBadGrid{"an image's blocks are not all listed"};
        }
        for (std::size_t block = 0; block < blockOffsets.size(); ++block) {
            reader.Need(blockOffsets[block], blockSizes[block], "its data");
        }

        bool pixelIsPoint = false;
        if (const auto* keys = find(TagGeoKeyDirectory)) {
            const std::vector<std::uint64_t> values = reader.Integers(*keys);
            for (std::size_t at = 4; at + 3 < values.size(); at += 4) {
                if (values[at] == GeoKeyRasterType && values[at + 1] == 0) {
                    pixelIsPoint = values[at + 3] == RasterPixelIsPoint;
                }
            }
        }
        const auto* scale = find(TagModelPixelScale);
        const auto* tiepoint = find(TagModelTiepoint);
        if (scale != nullptr && tiepoint != nullptr) {
            if (const auto extent = ExtentOf(reader.Doubles(*scale), reader.Doubles(*tiepoint),
                                             pixelIsPoint, width, height)) {
                extents.push_back(*extent);
            }
        }
        offset = next;
    }
    return extents;
}

bool IsTiffName(std::string_view name) {
    return name.ends_with(".tif") || name.ends_with(".tiff") || name.ends_with(".TIF");
}

// The digest GridDigestsFile in bundledDirectory lists for the file at path, when the file is in
// that folder and listed; otherwise the grid is not one of ours, and its data are decoded instead.
std::optional<TSha256Digest> PublishedDigest(const std::filesystem::path& path,
                                             const std::filesystem::path& bundledDirectory) {
    std::error_code error;
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
    if (bundledDirectory.empty() || !std::filesystem::equivalent(folder, bundledDirectory, error)) {
        return std::nullopt;
    }
    std::ifstream sums(bundledDirectory / GridDigestsFile);
    const std::string fileName = path.filename().string();
    constexpr std::size_t DigitCount = 2 * std::tuple_size_v<TSha256Digest>;
    std::string line;
    while (std::getline(sums, line)) {
        // sha256sum's lines: the digest, a space, then a space (text) or '*' (binary) and the name.
        if (line.size() <= DigitCount + 2 || line[DigitCount] != ' ' ||
            line.compare(DigitCount + 2, std::string::npos, fileName) != 0) {
            continue;
        }
        TSha256Digest digest{};
        for (std::size_t i = 0; i < DigitCount; ++i) {
            const char c = line[i];
            const int value = c >= '0' && c <= '9'   ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (value < 0) {
                return std::nullopt;
            }
            digest[i / 2] = static_cast<std::uint8_t>((digest[i / 2] << 4) | value);
        }
        return digest;
    }
    return std::nullopt;
}

TSha256Digest DigestOf(std::ifstream& file) {
    file.clear();
    file.seekg(0);
    TSha256 sha;
    std::vector<char> buffer(1 << 16);
    while (file.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) ||
           file.gcount() > 0) {
        sha.Update(buffer.data(), static_cast<std::size_t>(file.gcount()));
    }
    if (!file.eof()) {
        throw EBadGrid{"the file cannot be read to its end"};
    }
    return sha.Finish();
}

// What libtiff says while it decodes: kept for the reason of the grid's message instead of going
// to standard error through libtiff's process-wide handlers. The first error is the cause; the
// warnings (GeoTIFF tags libtiff does not know) are dropped.
struct TTiffMessages {
    std::string FirstError;
};

int KeepTiffError(TIFF* tiff, void* data, const char* module, const char* format,
                  va_list arguments) {
    auto& messages = *static_cast<TTiffMessages*>(data);
    if (messages.FirstError.empty()) {
        std::array<char, 512> text{};
        std::vsnprintf(text.data(), text.size(), format, arguments);
        // libtiff names the routine that failed, or else the file, which the grid's message
        // already ends with.
        const bool named = module != nullptr && *module != '\0' &&
                           (tiff == nullptr || std::strcmp(module, TIFFFileName(tiff)) != 0);
        messages.FirstError = (named ? std::string(module) + ": " : "") + text.data();
    }
    return 1; // handled: libtiff's global handler, which prints, is not called
}

int DropTiffWarning(TIFF*, void*, const char*, const char*, va_list) {
    return 1;
}

struct TTiffCloser {
    void operator()(TIFF* tiff) const noexcept { TIFFClose(tiff); }
};

// A block this large is taken as damage rather than allocated (the bundled grids' are 170 kB).
constexpr std::uint64_t MaxBlockBytes = std::uint64_t{1} << 29;

// A deflate block read to the end of its stream, where zlib checks the Adler-32 of the data:
// libtiff stops inflating once it has the block's bytes, so damage that still inflates to that
// many bytes goes unseen by it. The reason, or nothing when the stream is whole.
std::optional<std::string> DeflateStreamFault(const std::vector<unsigned char>& raw,
                                              std::uint64_t decodedBytes) {
    z_stream stream{};
    if (inflateInit_(&stream, ZLIB_VERSION, static_cast<int>(sizeof stream)) != Z_OK) {
        return std::string(OutOfMemoryMessage);
    }
    std::array<unsigned char, 1 << 16> sink{};
    stream.next_in = const_cast<unsigned char*>(raw.data());
    stream.avail_in = static_cast<uInt>(raw.size());
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = sink.data();
        stream.avail_out = static_cast<uInt>(sink.size());
        result = inflate(&stream, Z_NO_FLUSH);
    }
    const std::uint64_t produced = stream.total_out;
    const std::string zlibText = stream.msg != nullptr ? stream.msg : "";
    inflateEnd(&stream);
    if (result == Z_STREAM_END) {
        if (produced < decodedBytes) {
            return "its deflate data hold " + std::to_string(produced) + " bytes, not " +
                   std::to_string(decodedBytes);
        }
        return std::nullopt;
    }
    if (result == Z_BUF_ERROR) {
        return std::string("its deflate data stop before their end");
    }
    return "its deflate data are damaged (" +
           (zlibText.empty() ? "zlib error " + std::to_string(result) : zlibText) + ")";
}

// Every strip or tile of every image of a GeoTIFF file decoded once, as PROJ reads them.
void DecodeEveryBlock(const std::filesystem::path& path) {
    TTiffMessages messages;
    const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(
        TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
    if (!options) {
        throw std::bad_alloc();
    }
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), KeepTiffError, &messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), DropTiffWarning, nullptr);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(MaxBlockBytes));
    // 'm': read, not mapped, so that a file cut short under the check is an error, not a signal.
    const std::unique_ptr<TIFF, TTiffCloser> tiff(TIFFOpenExt(path.c_str(), "rm", options.get()));
    const auto reason = [&messages] {
        return messages.FirstError.empty() ? std::string("libtiff gives no reason")
                                           : messages.FirstError;
    };
    if (!tiff) {
        throw EBadGrid{"libtiff cannot open it: " + reason()};
    }
    std::vector<unsigned char> decoded;
    std::vector<unsigned char> raw;
    for (int image = 1;; ++image) {
        const bool tiled = TIFFIsTiled(tiff.get()) != 0;
        const std::uint32_t blocks =
            tiled ? TIFFNumberOfTiles(tiff.get()) : TIFFNumberOfStrips(tiff.get());
        const std::uint64_t blockBytes =
            tiled ? TIFFTileSize64(tiff.get()) : TIFFStripSize64(tiff.get());
        const std::string where = image == 1 ? "" : " of image " + std::to_string(image);
        const std::string kind = tiled ? "tile " : "strip ";
        const std::string blocksText = (tiled ? "its tiles" : "its strips") + where;
        if (blockBytes == 0) {
            throw EBadGrid{blocksText + " have no size: " + reason()};
        }
        if (blockBytes > MaxBlockBytes) {
            throw EBadGrid{blocksText + " are too large to decode (" + std::to_string(blockBytes) +
                           " bytes each)"};
        }
        std::uint16_t compression = COMPRESSION_NONE;
        TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_COMPRESSION, &compression);
        const bool deflate =
            compression == COMPRESSION_ADOBE_DEFLATE || compression == COMPRESSION_DEFLATE;
        std::uint64_t* rawSizes = nullptr;
        TIFFGetField(tiff.get(), tiled ? TIFFTAG_TILEBYTECOUNTS : TIFFTAG_STRIPBYTECOUNTS,
                     &rawSizes);
        decoded.resize(static_cast<std::size_t>(blockBytes));
        for (std::uint32_t block = 0; block < blocks; ++block) {
            const auto fail = [&](const std::string& why) {
                return EBadGrid{kind + std::to_string(block) + where +
                                " cannot be decoded: " + why};
            };
            messages.FirstError.clear();
            const tmsize_t size = tiled ? TIFFReadEncodedTile(tiff.get(), block, decoded.data(),
                                                              static_cast<tmsize_t>(blockBytes))
                                        : TIFFReadEncodedStrip(tiff.get(), block, decoded.data(),
                                                               static_cast<tmsize_t>(blockBytes));
            if (size < 0 || !messages.FirstError.empty()) {
                throw fail(reason());
            }
            if (deflate && rawSizes != nullptr) {
                raw.resize(static_cast<std::size_t>(rawSizes[block]));
                const tmsize_t read = tiled ? TIFFReadRawTile(tiff.get(), block, raw.data(),
                                                              static_cast<tmsize_t>(raw.size()))
                                            : TIFFReadRawStrip(tiff.get(), block, raw.data(),
                                                               static_cast<tmsize_t>(raw.size()));
                if (read != static_cast<tmsize_t>(raw.size())) {
                    throw fail(reason());
                }
                if (const auto fault = DeflateStreamFault(raw, static_cast<std::uint64_t>(size))) {
                    throw fail(*fault);
                }
            }
        }
        messages.FirstError.clear();
        if (!TIFFReadDirectory(tiff.get())) {
            if (!messages.FirstError.empty()) {
                throw EBadGrid{"image " + std::to_string(image + 1) +
                               " cannot be read: " + messages.FirstError};
            }
            return;
        }
    }
}

// A file that passed, as it was when it did: a file replaced, rewritten or touched since has
// another inode or other times, and is checked again. Only passes are kept, so that a damaged
// file is refused at every start, and one mended under the same times is not.
struct TCheckedFile {
    std::string Path;
    std::uint64_t Device;
    std::uint64_t Inode;
    std::int64_t Size;
    std::int64_t ModifiedSeconds;
    std::int64_t ModifiedNanoseconds;
    std::int64_t ChangedSeconds;
    std::int64_t ChangedNanoseconds;
    std::string Digest; // the published digest it matched, empty for a decoded grid

    auto operator<=>(const TCheckedFile&) const = default;
};

std::mutex& CheckedMutex() {
    static std::mutex mutex;
    return mutex;
}

std::map<TCheckedFile, std::vector<TGridExtent>>& CheckedFiles() {
    static std::map<TCheckedFile, std::vector<TGridExtent>> files;
    return files;
}

} // namespace

std::vector<TGridExtent> CheckGridFile(const std::filesystem::path& path, std::string_view name,
                                       const std::filesystem::path& bundledDirectory) {
    const auto fail = [&](const std::string& reason) {
        return EOfficialError("grid " + std::string(name) + " could not be read: " + reason + " (" +
                              path.string() + ")");
    };
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        throw fail(error.message());
    }
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        throw fail(std::error_code(errno, std::generic_category()).message());
    }
    const std::optional<TSha256Digest> published = PublishedDigest(path, bundledDirectory);
    const TCheckedFile checked{path.string(),
                               status.st_dev,
                               status.st_ino,
                               status.st_size,
                               status.st_mtim.tv_sec,
                               status.st_mtim.tv_nsec,
                               status.st_ctim.tv_sec,
                               status.st_ctim.tv_nsec,
                               published ? HexText(*published) : std::string()};
    // Held through the check, so that workers setting up together read a file once.
    const std::lock_guard lock(CheckedMutex());
    if (const auto found = CheckedFiles().find(checked); found != CheckedFiles().end()) {
        return found->second;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw fail("the file cannot be opened");
    }
    if (size == 0) {
        throw fail("the file is empty");
    }
    std::array<char, 2> magic{};
    file.read(magic.data(), magic.size());
    const bool tiff =
        file && ((magic[0] == 'I' && magic[1] == 'I') || (magic[0] == 'M' && magic[1] == 'M'));
    std::vector<TGridExtent> extents;
    try {
        if (tiff || IsTiffName(name)) {
            TTiffReader reader(file, size);
            extents = ReadGrid(reader);
        }
        if (published) {
            if (DigestOf(file) != *published) {
                throw EBadGrid{"its data does not match the published file's SHA-256"};
            }
        } else if (tiff || IsTiffName(name)) {
            DecodeEveryBlock(path);
        }
    } catch (const EBadGrid& bad) {
        throw fail(bad.Reason);
    }
    CheckedFiles().emplace(checked, extents);
    return extents;
}

} // namespace geodatum
