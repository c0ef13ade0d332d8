// PROJ's descriptions of the areas of use of the window's operations and systems, in the
// user's words: a fixed list of English texts from PROJ's database, translated with the window.
#pragma once

#include "official_text/text_words.h"

#include <span>
#include <string>

namespace geodatum {

// The description in the words' language; a description not in the list as PROJ gives it.
std::string WordProjArea(const std::string& area, const TTextWords& words);

// A target system's area as the official code writes it, "NAME (bounding box west W, south S,
// east E, north N)", in the words' language.
std::string WordTargetArea(const std::string& area, const TTextWords& words);

// The descriptions listed for translation.
std::span<const char* const> KnownProjAreas() noexcept;

} // namespace geodatum
