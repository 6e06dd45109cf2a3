#pragma once

// The window's icon: the desktop entry's own 128x128 picture (packaging/icons), compiled in by
// CMake so that a window shows it wherever the game's data lies.

#include <span>

namespace player {

// The bytes of its PNG file.
std::span<const unsigned char> windowIconPng();

}  // namespace player
