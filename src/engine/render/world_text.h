#pragma once

// Labels on quads of the 3D scene: the text lies on the quad's front, hidden by whatever is in
// front of it and blank from behind, rasterised at about the size it is seen so it stays crisp
// near and far.

#include <vector>

#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/shaders.h"
#include "engine/runtime/draw_list.h"

namespace engine::render {

class WorldTextPass {
 public:
  explicit WorldTextPass(GlyphCache& glyphs);
  ~WorldTextPass();
  WorldTextPass(const WorldTextPass&) = delete;
  WorldTextPass& operator=(const WorldTextPass&) = delete;

  // Into the bound target, over its depth, for a picture height pixels tall; returns the draw
  // calls made.
  int draw(const std::vector<WorldLabel>& labels, const View& view, int height);

 private:
  struct Vertex {
    float x, y, z, u, v, r, g, b, a;
  };
  void label(const WorldLabel& l, const View& view, int height);

  Program program_;
  GlyphCache& glyphs_;
  std::vector<Vertex> vertices_;
  GLuint vao_ = 0, buffer_ = 0;
  GLuint linear_ = 0;  // the atlas filtered: signs are seen at any angle, not texel for pixel
  int drawCalls_ = 0;
};

}  // namespace engine::render
