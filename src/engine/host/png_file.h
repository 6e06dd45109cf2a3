#pragma once

// PNG files written by the player (screenshots, the odds chart). The encoder fills memory; the
// file is then written and closed by us with every result checked, so that a full disk or a
// failed close is an error, never a short or missing picture reported as written.

#include <cstdint>
#include <filesystem>
#include <string>

namespace engine {

// pixels: height rows of width pixels, top row first, `channels` bytes a pixel (1 to 4).
// False, and why in error (naming the file), when the picture is not written whole.
bool writePngFile(const std::filesystem::path& file, int width, int height, int channels, const std::uint8_t* pixels,
                  std::string& error);

}  // namespace engine
