#pragma once

// Where the labels' font is on this system: the file fontconfig gives for a family, so that no
// distribution's font path is compiled in. A build without fontconfig (a browser, a phone) ships
// its font with the game's data instead.

#include <filesystem>
#include <string>
#include <string_view>

namespace engine::render {

// The labels' family.
inline constexpr std::string_view kLabelFontFamily = "DejaVu Sans";

// The font file of family (regular weight), or empty with the reason in error when the system
// has none: fontconfig would offer another family in its place, which the labels' layout was
// not made for.
std::filesystem::path systemFontFile(std::string_view family, std::string& error);

}  // namespace engine::render
