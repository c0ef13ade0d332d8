// Whether every value of a feature reaches the output as it is: the text, the numbers, the dates
// and the geometry a format holds, checked before the feature is written, so that a value a format
// would cut, round, drop or replace fails its feature instead.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class OGRFeature;

namespace geodatum {

// Why text is not valid UTF-8, or std::nullopt when it is: "byte F3 at byte 2 is not UTF-8",
// with the likely encoding when every byte above 127 reads as Windows-1252 ("it reads
// as Windows-1252 or ISO-8859-1: 'Córrego'; give --input-encoding CP1252").
std::optional<std::string> NotUtf8(std::string_view text);

// Why the feature copy, made for the output driver from source (fieldMap gives each source
// field's place in copy, or -1), would not hold every value of source, or std::nullopt:
// "field 'nome': 300 bytes, and an ESRI Shapefile field holds at most 254". Checks text
// (valid UTF-8; in a Shapefile, 254 bytes and ISO-8859-1), numbers wider than a Shapefile's
// field, a date-time's time where the output holds a date only, a feature without geometry
// into FlatGeobuf, a TIN or polyhedral surface into GeoJSON.
std::optional<std::string> RefusedValue(const OGRFeature& source, const OGRFeature& copy,
                                        const std::vector<int>& fieldMap,
                                        const std::string& driver);

} // namespace geodatum
