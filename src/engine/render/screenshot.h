#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine::render {

// Writes RGBA8 pixels (top row first) as an RGB PNG; false, and why in error, when it cannot.
bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace engine::render
