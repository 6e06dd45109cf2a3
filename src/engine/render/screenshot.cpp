/*
 * Drops the alpha byte of each RGBA pixel and hands the packed RGB rows to writePngFile, whose
 * result and error text go straight back to the caller.
 */
#include "engine/render/screenshot.h"

#include "engine/host/png_file.h"

namespace engine::render {

bool writePng(const std::filesystem::path& file, int width, int height, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
  // A longer buffer is accepted; its tail is ignored.
  if (width <= 0 || height <= 0 || rgba.size() < std::size_t(width) * std::size_t(height) * 4) {
    error = "no picture to write to " + file.string();
    return false;
  }
  std::vector<std::uint8_t> rgb(std::size_t(width) * std::size_t(height) * 3);
  for (std::size_t i = 0, n = std::size_t(width) * std::size_t(height); i < n; ++i)
    for (std::size_t c = 0; c < 3; ++c) rgb[i * 3 + c] = rgba[i * 4 + c];
  return writePngFile(file, width, height, 3, rgb.data(), error);
}

}  // namespace engine::render
