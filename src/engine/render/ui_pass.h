#pragma once

// The user interface over the 3D view: each screen item of the draw list in order, its
// image's colour (a flag's stripes where it has them), a button's hover, pressed and focus
// tints, then its label's text, kept inside its rectangle.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/materials.h"
#include "engine/render/shaders.h"
#include "engine/runtime/draw_list.h"

namespace engine::render {

class UiPass {
 public:
  // Without a font (null) labels draw nothing; the rest still draws. Images' textures come
  // from images (none: images show their colour).
  explicit UiPass(std::unique_ptr<FontFace> font, ImageLibrary* images = nullptr);
  ~UiPass();
  UiPass(const UiPass&) = delete;
  UiPass& operator=(const UiPass&) = delete;

  // Into the bound target of width x height pixels; returns the draw calls made. snapshot: the
  // texture of the list's snapshot, bottom row first, as displayed (0: none drawn).
  int draw(const DrawList& list, int width, int height, GLuint snapshot = 0);
  // The racers' names over their marbles, at one size on the screen whatever the distance, on
  // top of the 3D view and below the user interface.
  int drawTags(const std::vector<NameTag>& tags, const glm::mat4& viewProjection, int width, int height);
  GlyphCache& glyphs() { return glyphs_; }

 private:
  struct Vertex {
    float x, y, u, v, r, g, b, a;
  };
  void quad(float x0, float y0, float x1, float y1, const platform::Colour& c, float u0 = 0, float v0 = 0, float u1 = 0,
            float v1 = 0);
  static constexpr GLuint kSolid = 0;  // as flush's texture: rectangles of one colour
  // What a texture holds: glyph coverage, an image's colours in linear light, or colours as displayed.
  enum class Holds { Coverage, Image, Displayed };
  void flush(GLuint texture, Holds holds = Holds::Coverage);
  void text(const ScreenItem& item, float sx, float sy, int height);
  void begin(int width, int height);
  void end();
  void picture(float x0, float y0, float x1, float y1, GLuint texture, const platform::Colour& tint);

  void use(const Program& p);

  Program coverage_, solid_, picture_, displayed_;  // glyphs; rectangles of one colour; images; snapshots
  const Program* current_ = nullptr;
  float screen_[2] = {0, 0};
  GlyphCache glyphs_;
  ImageLibrary* images_;
  std::vector<Vertex> vertices_;
  GLuint vao_ = 0, buffer_ = 0;
  int drawCalls_ = 0;
};

}  // namespace engine::render
