// The official transformation of points from one system to another: the candidate operations
// PROJ knows between them, the most accurate first, and for each point the first whose area of
// use contains it and whose arithmetic succeeds. Ballpark operations are never candidates.
#pragma once

#include "official/proj_context.h"
#include "official/systems.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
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
    double West = 0.0;         // bounding box of the area of use, degrees
    double South = 0.0;
    double East = 0.0;
    double North = 0.0;
    std::string Unusable; // why the operation is never used ("needs grid X, not installed"), or
                          // empty for an operation that converts points
};

// The index a point gets when no operation converted it.
inline constexpr std::uint16_t NoOperation = 0xFFFF;

// Converts points from one system to another. Owns its PROJ context and its PROJ objects: each
// thread creates its own converter.
class TOfficialConverter {
public:
    // Throws EOfficialError as TProjContext and DescribeSystem do, and when no operation from
    // one system to the other exists
    // ("no operation from CA1961 to EPSG:32723 other than a ballpark one").
    TOfficialConverter(TProjContext context, std::string_view from, std::string_view to);
    ~TOfficialConverter();
    TOfficialConverter(TOfficialConverter&&) noexcept;
    TOfficialConverter& operator=(TOfficialConverter&&) noexcept;

    const TSystemInfo& Source() const noexcept;
    const TSystemInfo& Target() const noexcept;
    // The operations in the order they are tried; those that are never used come last.
    const std::vector<TOperationInfo>& Operations() const noexcept;

    // Converts the points in place. used[i] receives the index in Operations() of the operation
    // that converted points[i], or NoOperation when none covers it; such a point is left
    // unchanged. used has the size of points. Returns the number of points converted.
    std::size_t Convert(std::span<TOfficialPoint> points, std::span<std::uint16_t> used);

    // One point. Throws EOutsideArea with OutsideMessage(point) when no operation covers it.
    TOfficialPoint ConvertPoint(const TOfficialPoint& point, std::uint16_t* used = nullptr);

    // "no operation from SAD69 to SIRGAS2000 covers the point latitude -8.8, longitude 13.2"
    std::string OutsideMessage(const TOfficialPoint& point) const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};

// The operations a converter between the two systems would have, in the same order; empty when
// there is none. Throws EOfficialError as DescribeSystem does.
std::vector<TOperationInfo> ListOperations(const TProjContext& context, std::string_view from,
                                           std::string_view to);

} // namespace geodatum
