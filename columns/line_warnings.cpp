// The warnings about lines, kept once a kind at the first line found.
#include "columns/line_warnings.h"

#include <algorithm>
#include <utility>

namespace geodatum {

namespace {

// Whether a warning found on `line` comes before the one kept (0: none yet).
bool ComesFirst(const std::atomic<std::int64_t>& kept, std::int64_t line) {
    // This is a lock-free first check against a value that may be stale. KeepFirst checks again
    // under the lock, and 0 means no line is kept yet.
    const std::int64_t current = kept.load(std::memory_order_relaxed);
    return current == 0 || line < current;
}

// Keeps the earlier of two warnings of one kind (Line 0: none yet), under the lock.
void KeepFirst(TLineError& kept, std::atomic<std::int64_t>& keptLine, TLineError found) {
    // An equal line does not replace the warning kept, so the first to arrive stays. The atomic is
    // set so that later callers skip lines after this one without taking the lock.
    if (kept.Line == 0 || found.Line < kept.Line) {
        keptLine.store(found.Line, std::memory_order_relaxed);
        kept = std::move(found);
    }
}

} // namespace

bool IsWithinTableRegion(long double latitude, long double longitude) noexcept {
    // The limits are included. For example, (-23.5, -46.6) lies inside, but swapped to (-46.6,
    // -23.5) its latitude is below -40 and it lies outside.
    return latitude >= -40.0L && latitude <= 10.0L && longitude >= -80.0L && longitude <= -25.0L;
}

std::string SwapHint(const TColumnSelection& columns, bool metres) {
    std::string text = metres ? "easting and northing may be swapped: give --columns "
                              : "latitude and longitude may be swapped: give --columns ";
    // The longitude column is named first. For example, Latitude 1, Longitude 2 and Height 3 give
    // "--columns 2,1,3", and a Height of 0 or less adds nothing.
    text += std::to_string(columns.Longitude) + "," + std::to_string(columns.Latitude);
    if (columns.Height > 0) {
        text += "," + std::to_string(columns.Height);
    }
    return text;
}

void TLineWarnings::NoteOutsideTableRegion(const TLineError& warning) {
    if (!ComesFirst(m_outsideLine, warning.Line)) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    KeepFirst(m_outside, m_outsideLine, warning);
}

void TLineWarnings::NoteDms(std::int64_t line, int column, bool marked) {
    // Marked values only raise the flag. An unmarked one is kept whatever the flag holds, because
    // marked lines may be converted later by another thread, and Collected decides.
    if (marked) {
        m_marked.store(true, std::memory_order_relaxed);
        return;
    }
    if (!ComesFirst(m_unmarkedLine, line)) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    KeepFirst(m_unmarked, m_unmarkedLine,
              {line, column,
               "degrees, minutes and seconds without a sign or hemisphere letter, where other "
               "lines have one: north or east is taken (is an S or W missing?)"});
}

void TLineWarnings::NoteCarry(std::int64_t line, int column) {
    // Every carry is counted, including those after the first, before the early return.
    m_carries.fetch_add(1, std::memory_order_relaxed);
    if (!ComesFirst(m_carryLine, line)) {
        return;
    }
    const std::lock_guard lock(m_mutex);
    KeepFirst(m_carry, m_carryLine, {line, column, {}});
}

std::vector<TLineError> TLineWarnings::Collected() const {
    const std::lock_guard lock(m_mutex);
    std::vector<TLineError> warnings;
    if (m_carry.Line > 0) {
        const std::int64_t count = m_carries.load(std::memory_order_relaxed);
        TLineError carry = m_carry;
        // The message is built here with the final count. For example, 3 carries read "in 3
        // values, the first here".
        carry.Message = "60 seconds or minutes carried into the next minute or degree (10 59 60 "
                        "read as 11 00 00) in " +
                        std::to_string(count) + (count == 1 ? " value" : " values, the first here");
        warnings.push_back(std::move(carry));
    }
    if (m_outside.Line > 0) {
        warnings.push_back(m_outside);
    }
    if (m_marked && m_unmarked.Line > 0) {
        warnings.push_back(m_unmarked);
    }
    // Sorting by line lists the kinds in the order their first lines stand in the file.
    std::sort(warnings.begin(), warnings.end(),
              [](const TLineError& a, const TLineError& b) { return a.Line < b.Line; });
    return warnings;
}

} // namespace geodatum
