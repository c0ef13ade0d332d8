// The official transformation of points from one system to another: the candidate operations
// PROJ knows between them, the most accurate first, and for each point the first whose area of
// use (a bounding box) contains it and whose grid, if it has one, covers it. Ballpark operations
// are never candidates.
#pragma once

#include "official/proj_context.h"
#include "official/systems.h"
#include "platform/message.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace geodatum {

// A point of a system. Geographic: First is the latitude, Second the longitude, in degrees
// (south and west negative). Projected: First is the easting, Second the northing, in metres.
// Height: ellipsoidal height in metres, left unchanged by operations between 2D systems.
struct TOfficialPoint {
    double First;
    double Second;
    double Height;
};

// One candidate operation, as listed and reported.
struct TOperationInfo {
    std::string Code;          // "EPSG:15485", "DERIVED_FROM(EPSG):5528"; steps joined by " + "
    std::string Name;          // PROJ's name of the operation
    std::string Method;        // the method of each step, joined by " + "
    std::string Parameters;    // "X-axis translation = -67.35 metre, ..." or the grid file
    double Accuracy = -1.0;    // metres; negative when unknown
    bool IsConversion = false; // no change of datum: exact, applies wherever it computes
    std::string Area;          // PROJ's description of the area of use
    double West = 0.0;         // bounding box of the area of use, degrees: the test applied
    double South = 0.0;
    double East = 0.0;
    double North = 0.0;
    // Where the described area is a rule the bounding box does not hold: the part of the box
    // outside the description ("north-west of the line through 53° W, 14° S"), empty when
    // there is no such rule; the points there are counted apart (OutsideDescribedArea).
    TMessage OutsideDescription;
    double CornerLongitude = 0.0; // the corner of that line, degrees
    double CornerLatitude = 0.0;
    TMessage Unusable; // why the operation is never used ("needs grid X, which is not
                       // installed"), or empty for an operation that converts points
};

// The index a point gets when no operation converted it.
inline constexpr std::uint16_t NoOperation = 0xFFFF;

// Converts points from one system to another. Owns its PROJ context and its PROJ objects: each
// thread creates its own converter.
class TOfficialConverter {
public:
    // Throws EOfficialError as TProjContext and DescribeSystem do, when no operation from
    // one system to the other exists
    // ("no operation from CA1961 to EPSG:32723 other than a ballpark one"), and when a grid of
    // an operation cannot be read, checked on disk and by PROJ ("grid br_ibge_SAD69_003.tif
    // could not be read: the file is empty (PATH)").
    TOfficialConverter(TProjContext context, std::string_view from, std::string_view to);
    ~TOfficialConverter();
    // A converter with the same operations in another context (for another thread), without
    // searching PROJ's database again: each PROJ object cloned into the context, each grid
    // opened again by PROJ. May run while this converter converts on another thread, but not
    // two at once on one converter. Throws EOfficialError when an operation cannot be set up in
    // the context ("out of memory", "grid br_ibge_SAD69_003.tif could not be read: PROJ cannot
    // open it").
    TOfficialConverter Clone(TProjContext context) const;
    TOfficialConverter(TOfficialConverter&&) noexcept;
    TOfficialConverter& operator=(TOfficialConverter&&) noexcept;

    const TSystemInfo& Source() const noexcept;
    const TSystemInfo& Target() const noexcept;
    // The operations in the order they are tried; those that are never used come last.
    const std::vector<TOperationInfo>& Operations() const noexcept;

    // Converts the points in place. A geographic source's longitude is taken in [-180, 180)
    // (313.37 as -46.63) for the areas and the operation, and a geographic target's is written
    // back by the same whole turn, so that a file in 0 to 360 stays in it. used[i] receives the
    // index in Operations() of the operation that converted points[i], or NoOperation when the
    // point failed: no operation covers it, it lies outside a projected target's area of use, or
    // the operation that covers it failed on it (its grid could not be read). A point outside an
    // operation's grid goes on to the next operation; no other failure does. A failed point is left
    // unchanged, and FailureMessage says why. used has the size of points. Returns the number of
    // points converted.
    std::size_t Convert(std::span<TOfficialPoint> points, std::span<std::uint16_t> used);

    // One point. Throws EOutsideArea when no operation covers it or it lies outside the target's
    // area, EOfficialError when the operation covering it failed; with FailureMessage's text.
    TOfficialPoint ConvertPoint(const TOfficialPoint& point, std::uint16_t* used = nullptr);

    // Why points[index] of the last Convert failed, given that point: OutsideMessage(point), or
    // "the point latitude 10, longitude 100 is outside the area of use of EPSG:32723 (WGS 84 /
    // UTM zone 23S): Between 48°W and 42°W, ... (bounding box west -48, ...)", or
    // "grid br_ibge_SAD69_003.tif could not be read".
    std::string FailureMessage(std::size_t index, const TOfficialPoint& point) const;
    // The same as a code and its values (EnglishText gives FailureMessage).
    TMessage FailureReason(std::size_t index, const TOfficialPoint& point) const;

    // Whether a point, as given to Convert, lies where the operation's box is wider than the
    // area the operation describes (TOperationInfo::OutsideDescription); false for an operation
    // without such a rule.
    bool OutsideDescribedArea(std::uint16_t operation, const TOfficialPoint& point) const;

    // Where a point, as given to Convert, lies in the source system's own geographic system:
    // the longitude (first) and the latitude in degrees; for a geographic source the point
    // itself, its longitude taken in [-180, 180), and for a projected one PROJ's inverse of the
    // projection, on the projection's own datum. The position the areas of use are tested at;
    // std::nullopt where the projection has no inverse (PROJ gives no finite result).
    std::optional<std::pair<double, double>> SourcePosition(const TOfficialPoint& point) const;

    // "no operation from SAD69 to SIRGAS2000 covers the point latitude -8.8, longitude 13.2"
    std::string OutsideMessage(const TOfficialPoint& point) const;
    TMessage OutsideReason(const TOfficialPoint& point) const;

private:
    struct TImpl;
    explicit TOfficialConverter(std::unique_ptr<TImpl> impl) noexcept;
    std::unique_ptr<TImpl> m_impl;
};

// Whether an operation moves points with time (a time-dependent Helmert of an ITRF or a WGS 84
// realisation), and so needs the date of the coordinates.
bool NeedsEpoch(const TOperationInfo& operation) noexcept;

// "EPSG:7912 to SIRGAS2000 needs an epoch: EPSG:7912 is a frame whose points move with time (an
// ITRF or a WGS 84 realisation) and its operations need the date of the coordinates, which
// column mode does not take": the refusal of such a pair, at start or for a point.
std::string NeedsEpochMessage(const std::string& from, const std::string& to);

// The operations a converter between the two systems would have, in the same order; empty when
// there is none. Throws EOfficialError as DescribeSystem does.
std::vector<TOperationInfo> ListOperations(const TProjContext& context, std::string_view from,
                                           std::string_view to);

} // namespace geodatum
