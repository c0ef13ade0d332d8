// Keyboard accelerators of menu captions.
#include "ui/accelerators.h"

#include <bitset>

namespace geodatum {

namespace {

// The character in upper case when it can be an accelerator, 0 otherwise. The test is on plain
// ASCII ranges: the locale must not turn Windows-1252 letters into candidates.
char AcceleratorKey(char c) noexcept {
    if (c >= 'a' && c <= 'z') {
        return static_cast<char>(c - 'a' + 'A');
    }
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
        return c;
    }
    return 0;
}

} // namespace

std::vector<std::size_t> ChooseAccelerators(std::span<const std::string_view> captions) {
    std::bitset<128> taken;
    std::vector<std::size_t> positions;
    positions.reserve(captions.size());
    for (std::string_view caption : captions) {
        std::size_t chosen = std::string_view::npos;
        for (std::size_t i = 0; i < caption.size(); ++i) {
            const char key = AcceleratorKey(caption[i]);
            if (key != 0 && !taken[static_cast<std::size_t>(key)]) {
                taken.set(static_cast<std::size_t>(key));
                chosen = i;
                break;
            }
        }
        positions.push_back(chosen);
    }
    return positions;
}

std::string MarkAccelerator(std::string_view caption, std::size_t position) {
    std::string marked;
    marked.reserve(caption.size() + 2);
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (i == position) {
            marked += '&';
        }
        if (caption[i] == '&') {
            marked += '&';
        }
        marked += caption[i];
    }
    return marked;
}

} // namespace geodatum
