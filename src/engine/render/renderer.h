#pragma once

// Draws a runtime's draw list with OpenGL ES 3.0. Knows nothing of components: everything it
// shows comes from the list. Needs a current ES 3.0 context (see context.h) for its whole life.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/materials.h"
#include "engine/render/passes.h"
#include "engine/runtime/draw_list.h"

namespace engine::render {

struct RenderSettings {
  std::filesystem::path imagesDir;    // NAME.png for every visual's texture NAME
  std::filesystem::path picturesDir;  // pictures the game made itself (of its tracks), where imagesDir has none
  int samples = kAutoSamples;         // multisampling, where the context offers it; kAutoSamples: 4x on a GPU only
  int smoothing = kAutoSmoothing;     // the smoothing pass without multisampling: 0 off, 1 on; auto: on a GPU only
  int shadowMapSize = 1024;
  std::filesystem::path fontFile;  // labels' font; empty: the system's DejaVu Sans (font_file.h)
  Lighting lighting;
  ErrorSink errors;  // a missing image, once per name; a font that cannot be read
};

class Renderer {
 public:
  explicit Renderer(RenderSettings settings);  // throws RenderError
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Draws one frame of width x height pixels into the renderer's own target; a snapshot the
  // list brings is drawn first, unless it was the last one drawn.
  FrameStats render(const DrawList& list, int width, int height);
  // The last frame as RGBA8, top row first (width() * height() * 4 bytes).
  std::vector<std::uint8_t> readPixels() const;
  // Copies the last frame into the window's framebuffer.
  void present(int windowWidth, int windowHeight) const;

  int width() const;
  int height() const;
  int samples() const;    // 0: no multisampling on this context
  bool smoothed() const;  // the smoothing pass runs
  Lighting& lighting();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::render
