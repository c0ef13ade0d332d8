// Keyboard accelerators of menu captions, chosen the way the menu of the main window chooses
// them when it is built.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace geodatum {

// For the captions of one menu level, in order: the position of each caption's accelerator, the
// first character that is a digit or a letter A to Z (compared in upper case) not yet taken by an
// earlier caption of the level; std::string_view::npos when every such character is taken.
// Captions are Windows-1252, so accented letters are never accelerators.
std::vector<std::size_t> ChooseAccelerators(std::span<const std::string_view> captions);

// The caption as a menu takes it: "&" before the character at position (none when position is
// npos) and every "&" of the caption itself doubled so that it shows as written.
std::string MarkAccelerator(std::string_view caption, std::size_t position);

} // namespace geodatum
