// The words of official_text/ in the window's language: Qt's translations and the user's locale.
#pragma once

#include "official_text/text_words.h"

namespace geodatum {

class TQtWords final : public TTextWords {
public:
    std::string Translate(const char* context, const char* text, int count = -1) const override;
    std::string Count(std::int64_t value) const override;
    std::string Seconds(double value) const override;
    std::string Decimal(double value, int decimals) const override;
    std::string Number(std::string_view commandText) const override;
};

} // namespace geodatum
