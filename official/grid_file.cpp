// The structure of a GeoTIFF grid read from its file: the image directories, the blocks of data
// they point to, and the georeferencing of each image.
#include "official/grid_file.h"

#include "official/official_error.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <set>
#include <string>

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

} // namespace

std::vector<TGridExtent> CheckGridFile(const std::filesystem::path& path, std::string_view name) {
    const auto fail = [&](const std::string& reason) {
        return EOfficialError("grid " + std::string(name) + " could not be read: " + reason + " (" +
                              path.string() + ")");
    };
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        throw fail(error.message());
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
    if (!tiff && !IsTiffName(name)) {
        return {};
    }
    TTiffReader reader(file, size);
    try {
        return ReadGrid(reader);
    } catch (const EBadGrid& bad) {
        throw fail(bad.Reason);
    }
}

} // namespace geodatum
