// Warnings about the lines of a column file, each kind shown once with the first line it was
// found on, whichever thread converted that line: a point outside the region the table's rows
// were made for, a value in degrees, minutes and seconds with no sign or hemisphere letter, and
// seconds or minutes of 60 carried (counted).
#pragma once

#include "columns/column_layout.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace geodatum {

// The region the six rows of the table were made for, roughly: latitudes 40° S to 10° N,
// longitudes 80° W to 25° W (degrees, south and west negative, limits included).
bool IsWithinTableRegion(long double latitude, long double longitude) noexcept;

// The hint given when a point refused or outside the table's region would be inside with its
// two coordinates swapped: "latitude and longitude may be swapped: give --columns 2,1" (the
// layout's columns in the other order, its height column kept).
std::string SwapHint(const TColumnSelection& columns, bool metres);

// Collects the warnings of a conversion from any number of threads.
class TLineWarnings {
public:
    // A point converted although it lies outside the table's region (with SwapHint's text when
    // swapped it lies inside).
    void NoteOutsideTableRegion(const TLineError& warning);
    // A value in degrees and minutes read with (marked) or without a sign or hemisphere letter;
    // an unmarked one is warned about only when the file has marked ones too.
    void NoteDms(std::int64_t line, int column, bool marked);
    // A value whose seconds or minutes of 60 were carried into the next minute or degree
    // (TFieldValue::Carried): one warning for them all, at the first, counting them.
    void NoteCarry(std::int64_t line, int column);

    // The warnings to show, by line: each kind's first line.
    std::vector<TLineError> Collected() const;

private:
    mutable std::mutex m_mutex;
    TLineError m_outside{0, 0, {}};
    TLineError m_unmarked{0, 0, {}};
    TLineError m_carry{0, 0, {}}; // the first carry; its message made when collected
    // Read without the lock first, so that the lines after the first found cost no lock.
    std::atomic<bool> m_marked{false};
    std::atomic<std::int64_t> m_outsideLine{0};
    std::atomic<std::int64_t> m_unmarkedLine{0};
    std::atomic<std::int64_t> m_carryLine{0};
    std::atomic<std::int64_t> m_carries{0};
};

} // namespace geodatum
