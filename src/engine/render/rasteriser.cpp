/*
 * Tells software rasterisers from GPUs by looking for known names in the renderer string, ignoring
 * case.
 */
#include "engine/render/rasteriser.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/render/gl.h"

namespace engine::render {

bool softwareRasteriser(std::string_view glRenderer) {
  std::string lower(glRenderer);
  // Through unsigned char, because tolower is undefined for negative values other than EOF.
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  constexpr std::string_view kSoftware[] = {"llvmpipe",          "softpipe",    "swiftshader", "software rasterizer",
                                            "software renderer", "gdi generic", "swrast"};
  return std::any_of(std::begin(kSoftware), std::end(kSoftware),
                     [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

bool currentContextIsSoftware() {
  const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // Without a current context the string is null, and the answer is false.
  return renderer && softwareRasteriser(renderer);
}

}  // namespace engine::render
