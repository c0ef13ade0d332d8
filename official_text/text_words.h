// The words of the official window's texts, given by the window in its user's language and
// written here without Qt: a text in English with %1, %2... (and %n for a count) and the numbers
// as the user's locale writes them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The marks Qt's lupdate looks for: a text so marked is listed for translation under its context,
// and given back untouched here.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, x) x
#endif
#ifndef QT_TRANSLATE_N_NOOP
#define QT_TRANSLATE_N_NOOP(scope, x) x
#endif

namespace geodatum {

class TTextWords {
public:
    virtual ~TTextWords() = default;
    // The text of a context (the class whose texts lupdate lists it under) in the user's
    // language, its %n (%Ln: in the locale's digits) replaced by count when count >= 0 (the count
    // also picks a plural form).
    virtual std::string Translate(const char* context, const char* text, int count = -1) const = 0;
    // A count of points, lines or features ("5.570" under pt_BR).
    virtual std::string Count(std::int64_t value) const = 0;
    // A number of seconds with two decimals.
    virtual std::string Seconds(double value) const = 0;
    // A number with the decimals given ("4,459" under pt_BR).
    virtual std::string Decimal(double value, int decimals) const = 0;
    // A number the command wrote ("-8.8", "500000") as the user's locale writes it.
    virtual std::string Number(std::string_view commandText) const = 0;
};

// The words of the texts as written: English, counts in plain digits, seconds with a point.
class TPlainWords final : public TTextWords {
public:
    std::string Translate(const char* context, const char* text, int count = -1) const override;
    std::string Count(std::int64_t value) const override;
    std::string Seconds(double value) const override;
    std::string Decimal(double value, int decimals) const override;
    std::string Number(std::string_view commandText) const override;
};

// The text with each %1..%9 replaced by its argument, in one pass: an argument holding "%2"
// stays as it is, and a translation may put the arguments in another order.
std::string Arg(std::string_view text, const std::vector<std::string>& arguments);

} // namespace geodatum
