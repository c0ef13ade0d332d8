// The progress line of geodatum-convert: one line on a terminal, redrawn a few times a second
// once a conversion has run for a second, erased at the end.
#pragma once

#include "fileconv/convert_file.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace geodatum {

// The line's text: the share of the input read when its size is known, the points converted
// and the points a second since the start ("geodatum-convert: 42%, 1234567 points, 987654
// points/s"); unit names what Points counts ("features" for layers).
std::string ProgressText(const TConvertProgress& progress, std::chrono::duration<double> elapsed,
                         std::string_view unit = "points");

class TProgressLine {
public:
    using TClock = std::chrono::steady_clock;

    // write puts text on the terminal; unit as ProgressText's.
    TProgressLine(std::function<void(std::string_view)> write, TClock::time_point start,
                  std::string unit = "points");

    // Draws the line over the last one, once the conversion has run for a second and at most
    // four times a second.
    void Update(const TConvertProgress& progress, TClock::time_point now);
    // Erases the line, when one was drawn; a message can follow on a clean line.
    void Erase();

private:
    std::function<void(std::string_view)> m_write;
    TClock::time_point m_start;
    TClock::time_point m_next; // the next drawing, not before
    bool m_drawn = false;
    std::string m_unit;
};

} // namespace geodatum
