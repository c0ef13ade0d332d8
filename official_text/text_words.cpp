// Plain words and the replacement of a text's arguments.
#include "official_text/text_words.h"

#include <cstdio>

namespace geodatum {

// Copies the text character by character, replacing a "%" followed by a digit from 1 to 9 with the
// argument at that digit minus one. A "%0", a "%" at the very end, or a digit with no argument
// behind it is copied as it stands: "%2 of %1" with {"a", "b"} gives "b of a", and "%3" with two
// arguments stays "%3".
std::string Arg(std::string_view text, const std::vector<std::string>& arguments) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && text[i + 1] >= '1' && text[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(text[i + 1] - '1');
            if (index < arguments.size()) {
                out += arguments[index];
                // Skips the digit, which the argument has replaced.
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// With a negative count the text is returned unchanged, so any %n in it is left as written.
std::string TPlainWords::Translate(const char* /*context*/, const char* text, int count) const {
    std::string out(text);
    if (count >= 0) {
        const std::string digits = std::to_string(count);
        for (const std::string_view mark : {"%Ln", "%n"}) {
            for (std::size_t at = out.find(mark); at != std::string::npos;
                 at = out.find(mark, at)) {
                out.replace(at, mark.size(), digits);
                // The search resumes after the inserted digits, so they are never scanned again:
                // "%n of %n" with 12 gives "12 of 12".
                at += digits.size();
            }
        }
    }
    return out;
}

std::string TPlainWords::Decimal(double value, int decimals) const {
    char text[64];
    // Fixed notation with no digit grouping: 4.4589 with 3 decimals gives "4.459".
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string TPlainWords::Number(std::string_view commandText) const {
    return std::string(commandText);
}

std::string TPlainWords::Count(std::int64_t value) const {
    return std::to_string(value);
}

std::string TPlainWords::Seconds(double value) const {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

} // namespace geodatum
