// The progress line: its text, when it is drawn, and how it is erased.
#include "cli/progress.h"

#include <cmath>
#include <utility>

namespace geodatum {

namespace {

// The first drawing waits a second after the start, so a conversion that ends sooner never shows a
// line.
constexpr std::chrono::seconds Delay{1};
// At least this long passes between two drawings, which keeps the line to four redraws a second at
// most.
constexpr std::chrono::milliseconds Interval{250};
// Back to the line's start, and the line's end erased (the previous text may be longer).
constexpr std::string_view LineStart = "\r";
constexpr std::string_view EraseToEnd = "\x1b[K";

} // namespace

std::string ProgressText(const TConvertProgress& progress, std::chrono::duration<double> elapsed,
                         std::string_view unit) {
    std::string text = "geodatum-convert: ";
    if (progress.InputSize > 0) {
        // Integer division truncates, so 999 of 1000 bytes shows 99%. The share is capped at 100.
        const std::uint64_t percent =
            std::min<std::uint64_t>(100, progress.BytesRead * 100 / progress.InputSize);
        text += std::to_string(percent) + "%, ";
    }
    text += std::to_string(progress.Points) + " " + std::string(unit);
    // At zero elapsed time the rate is left out rather than divided by zero.
    if (elapsed.count() > 0) {
        // Rounded to the nearest whole: 1234567 points in 1.25 s gives 987653.6, shown as 987654.
        const double rate = static_cast<double>(progress.Points) / elapsed.count();
        text += ", " + std::to_string(static_cast<std::uint64_t>(std::llround(rate))) + " " +
                std::string(unit) + "/s";
    }
    return text;
}

TProgressLine::TProgressLine(std::function<void(std::string_view)> write, TClock::time_point start,
                             std::string unit)
    : m_write(std::move(write)), m_start(start), m_next(start + Delay), m_unit(std::move(unit)) {}

void TProgressLine::Update(const TConvertProgress& progress, TClock::time_point now) {
    if (now < m_next) {
        return;
    }
    // The next time is counted from now, not from m_next, so a late update never brings a burst of
    // catch-up drawings.
    m_next = now + Interval;
    m_write(std::string(LineStart) + ProgressText(progress, now - m_start, m_unit) +
            std::string(EraseToEnd));
    m_drawn = true;
}

void TProgressLine::Erase() {
    if (m_drawn) {
        // A carriage return then the erase leaves the cursor at column one of an empty line.
        m_write(std::string(LineStart) + std::string(EraseToEnd));
        m_drawn = false;
    }
}

} // namespace geodatum
