// The official answer for one point, as a window shows it: the converted point, the operation
// that converted it, the operations tried when none covers it, and how far the transformation
// table's answer lies from it where the table has the pair of systems.
#pragma once

#include "official/official_converter.h"
#include "official/proj_context.h"
#include "official/systems.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace geodatum {

struct TPointAnswer {
    bool Converted = false;
    // The point in the target system (latitude, longitude in degrees or easting, northing in
    // metres); Height is the height given as the operation left or changed it, in metres.
    TOfficialPoint Point{};
    // The index in TPointAnswerer::Operations() of the operation that converted the point.
    std::size_t Operation = 0;
    // When not Converted: TOfficialConverter::FailureReason ("no operation from SAD69 to
    // SIRGAS2000 covers the point latitude -8.8, longitude 13.2", "grid ... could not be read",
    // "the point ... is outside the area of use of EPSG:32723 ...").
    TMessage Refusal;
    // When Converted by an operation whose box is wider than the area it describes, and the
    // point lies in that margin: the operation's OutsideDescription ("north-west of the line
    // through 53° W, 14° S"); empty otherwise.
    TMessage OutsideDescription;
    // Where the table has both systems: the metres, on the target's ellipsoid, from the table's
    // answer to the official one, as --compare computes them; unset when the table has no route
    // or cannot convert the point.
    std::optional<double> TableDistance;
    // Where the point lies in the source system's own geographic system, converted or not: the
    // longitude (first) and the latitude in degrees (TOfficialConverter::SourcePosition), for
    // drawing it; unset where a projected source's projection has no inverse.
    std::optional<std::pair<double, double>> SourcePosition;
};

// Converts single points from one system to another as column mode between named systems does
// (the values read in extended precision rounded to double once, PROJ's most accurate operation
// that covers the point). Owns its PROJ contexts: use it on one thread at a time; it may be made
// on one thread and used on another.
class TPointAnswerer {
public:
    // Throws EOfficialError as TOfficialConverter does.
    TPointAnswerer(const TProjPaths& paths, std::string_view from, std::string_view to);
    ~TPointAnswerer();
    TPointAnswerer(TPointAnswerer&&) noexcept;
    TPointAnswerer& operator=(TPointAnswerer&&) noexcept;

    const TSystemInfo& Source() const noexcept;
    const TSystemInfo& Target() const noexcept;
    // The candidate operations in the order tried (those never used last, with Unusable set).
    const std::vector<TOperationInfo>& Operations() const noexcept;
    // Whether the table's abridged Molodensky has a route between the two systems.
    bool HasTable() const noexcept;

    // The answer for a point of the source system: latitude and longitude in degrees, or
    // easting and northing in metres, and its ellipsoidal height in metres (operations between
    // 2D systems leave it as it is).
    TPointAnswer Answer(long double first, long double second, long double height = 0.0L);

private:
    struct TImpl;
    std::unique_ptr<TImpl> m_impl;
};

} // namespace geodatum
