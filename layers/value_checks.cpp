// The values a format cannot hold, found before a feature is written: GDAL's writers cut a long
// text, round a wide number, drop a time or a geometry and replace a character they cannot encode
// with '?', with at most a warning.
#include "layers/value_checks.h"

#include "layers/gdal_handles.h"

#include "official/number_text.h"
#include "platform/cp1252.h"

#include <ogr_feature.h>
#include <ogr_geometry.h>

#include <cstdio>
#include <iomanip>
#include <sstream>

namespace geodatum {

namespace {

// The longest text a dBASE field holds.
constexpr std::size_t DbfTextBytes = 254;

// Writes each byte as two upper-case hex digits, one space between bytes, so bytes 0x09 and 0xF3
// give "09 F3". The double cast stops a byte above 127 from printing as a negative int.
std::string Hex(std::string_view bytes) {
    std::ostringstream text;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        text << (i == 0 ? "" : " ") << std::uppercase << std::hex << std::setw(2)
             << std::setfill('0') << static_cast<int>(static_cast<unsigned char>(bytes[i]));
    }
    return text.str();
}

// Why text cannot go into a Shapefile's ISO-8859-1 field, or std::nullopt.
std::optional<std::string> NotLatin1(std::string_view text) {
    // Walks the text one UTF-8 character at a time and refuses at the first code point above 0xFF.
    // The character is quoted as it stands, with its code as at least four hex digits: 0x20AC
    // gives "U+20AC". TextRefused calls this only after NotUtf8 has passed the text.
    for (std::size_t at = 0; at < text.size();) {
        const cp1252::TUtf8Character character = cp1252::ReadUtf8(text, at);
        if (character.CodePoint > 0xFF) {
            std::ostringstream code;
            code << std::uppercase << std::hex << std::setw(4) << std::setfill('0')
                 << static_cast<unsigned int>(character.CodePoint);
            return Quoted(text.substr(at, character.Length)) + " (U+" + code.str() +
                   ") is not in ISO-8859-1, the encoding GDAL writes Shapefiles in: write a "
                   "GeoPackage (.gpkg) to keep it";
        }
        at += character.Length;
    }
    return std::nullopt;
}

// The order matters: UTF-8 validity comes first, so NotLatin1 only reads well-formed text. Then a
// Shapefile's limit applies to the UTF-8 bytes as given, so 200 two-byte characters (400 bytes)
// are refused.
std::optional<std::string> TextRefused(std::string_view text, bool dbf) {
    if (std::optional<std::string> why = NotUtf8(text)) {
        return why;
    }
    if (dbf && text.size() > DbfTextBytes) {
        return std::to_string(text.size()) + " bytes, and an ESRI Shapefile field holds at most " +
               std::to_string(DbfTextBytes);
    }
    return dbf ? NotLatin1(text) : std::nullopt;
}

// A number as a dBASE field of the given width and decimals writes it: refused when wider.
std::optional<std::string> NumberRefused(double value, int width, int decimals) {
    // A width of zero or less is a field with no declared width, so there is nothing to measure
    // against.
    if (width <= 0) {
        return std::nullopt;
    }
    char text[512];
    // snprintf returns the full length even past the buffer, and %* pads to at least width. With
    // width 5 and 2 decimals, 12.5 gives "12.50" (5, fits) and 1234.5 gives "1234.50" (7,
    // refused).
    const int length = std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    if (length > width) {
        return ShortestText(value) + " is wider than its ESRI Shapefile field (" +
               std::to_string(width) + " characters)";
    }
    return std::nullopt;
}

std::optional<std::string> FieldRefused(const OGRFeature& source, int from, const OGRFeature& copy,
                                        int to, bool dbf) {
    const OGRFieldDefn& in = *source.GetFieldDefnRef(from);
    const OGRFieldDefn& out = *copy.GetFieldDefnRef(to);
    switch (in.GetType()) {
    case OFTString:
        return TextRefused(source.GetFieldAsString(from), dbf);
    case OFTStringList: {
        for (char** item = source.GetFieldAsStringList(from); item != nullptr && *item != nullptr;
             ++item) {
            if (std::optional<std::string> why = TextRefused(*item, dbf)) {
                return why;
            }
        }
        return std::nullopt;
    }
    case OFTDateTime: {
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, zone = 0;
        float second = 0;
        source.GetFieldAsDateTime(from, &year, &month, &day, &hour, &minute, &second, &zone);
        // Only an output field of date type refuses: any nonzero hour, minute or second fails it,
        // and the time zone is not looked at.
        if (out.GetType() == OFTDate && (hour != 0 || minute != 0 || second != 0)) {
            return std::string(source.GetFieldAsString(from)) +
                   " has a time, and the output's field holds a date only";
        }
        return std::nullopt;
    }
    case OFTInteger:
    case OFTInteger64:
    case OFTReal: {
        if (!dbf) {
            return std::nullopt;
        }
        if (in.GetType() == OFTInteger64) {
            // A Shapefile writes numbers through a double: beyond 2^53 an integer changes.
            const GIntBig value = source.GetFieldAsInteger64(from);
            // Values up to and including 2^53 in magnitude pass; 2^53 + 1 is the first one
            // refused.
            constexpr GIntBig Exact = GIntBig{1} << 53;
            if (value > Exact || value < -Exact) {
                return std::to_string(value) +
                       " is beyond the integers an ESRI Shapefile writes exactly (2^53)";
            }
        }
        // Integers are measured with zero decimals; a real uses the output field's precision only
        // when that field is itself real.
        return NumberRefused(source.GetFieldAsDouble(from), out.GetWidth(),
                             out.GetType() == OFTReal ? out.GetPrecision() : 0);
    }
    default:
        return std::nullopt;
    }
}

} // namespace

std::optional<std::string> NotUtf8(std::string_view text) {
    for (std::size_t at = 0; at < text.size();) {
        if (const cp1252::TUtf8Character character = cp1252::ReadUtf8(text, at); character.Valid) {
            at += character.Length;
            continue;
        }
        // Gathers a run of at most four positions where no valid character starts, so that a
        // broken sequence is reported once. The position in the message counts from 1.
        std::size_t end = at + 1;
        while (end < text.size() && end < at + 4 && !cp1252::ReadUtf8(text, end).Valid) {
            ++end;
        }
        const bool one = end == at + 1;
        std::string why = (one ? "byte " : "bytes ") + Hex(text.substr(at, end - at)) +
                          " at byte " + std::to_string(at + 1) +
                          (one ? " is not UTF-8" : " are not UTF-8");
        // Read as Windows-1252, does every byte make a character? Five bytes make none.
        const bool readable = text.find_first_of("\x81\x8D\x8F\x90\x9D") == std::string_view::npos;
        if (readable) {
            // Recodes the whole text, so the quoted suggestion shows every character as
            // Windows-1252 would read it.
            const std::string recoded = Cp1252ToUtf8(text);
            why += "; it reads as Windows-1252 or ISO-8859-1: " + Quoted(recoded) +
                   " (give --input-encoding CP1252)";
        }
        return why;
    }
    return std::nullopt;
}

std::optional<std::string> RefusedValue(const OGRFeature& source, const OGRFeature& copy,
                                        const std::vector<int>& fieldMap,
                                        const std::string& driver) {
    const bool dbf = driver == "ESRI Shapefile";
    // fieldMap needs an entry for each source field. Fields with no place in the output, and
    // fields that are unset or null, are skipped. The first refused field ends the check, named by
    // its source name.
    for (int i = 0; i < source.GetFieldCount(); ++i) {
        const int to = fieldMap[static_cast<std::size_t>(i)];
        if (to < 0 || !source.IsFieldSetAndNotNull(i)) {
            continue;
        }
        if (std::optional<std::string> why = FieldRefused(source, i, copy, to, dbf)) {
            return "field " + Quoted(source.GetFieldDefnRef(i)->GetNameRef()) + ": " + *why;
        }
    }
    // Geometry is read from copy, the feature as it will be written, while field values above come
    // from source and are measured against copy's field definitions.
    bool geometry = false;
    for (int i = 0; i < copy.GetGeomFieldCount(); ++i) {
        const OGRGeometry* shape = copy.GetGeomFieldRef(i);
        geometry = geometry || shape != nullptr;
        if (shape != nullptr && driver == "GeoJSON") {
            const OGRwkbGeometryType type = wkbFlatten(shape->getGeometryType());
            if (type == wkbTIN || type == wkbPolyhedralSurface) {
                return std::string("a ") + shape->getGeometryName() +
                       " geometry, which GeoJSON cannot hold";
            }
        }
    }
    // This covers a copy whose geometry fields are all null, and also one that has no geometry
    // field at all.
    if (!geometry && driver == "FlatGeobuf") {
        return "no geometry, and FlatGeobuf holds no feature without one";
    }
    return std::nullopt;
}

} // namespace geodatum
