#pragma once

// A TrueType font for the user interface: metrics and layout without GL (so they can be tested
// anywhere), and one glyph atlas per whole pixel size, so text is rasterised at the size it is
// shown and stays crisp at every scale.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/gl.h"
#include "platform/ui.h"

namespace engine::render {

class FontFace {
 public:
  // Null, with the reason in error, when the file cannot be read or is no font.
  static std::unique_ptr<FontFace> load(const std::filesystem::path& file, std::string& error);
  ~FontFace();
  FontFace(const FontFace&) = delete;
  FontFace& operator=(const FontFace&) = delete;

  struct LineMetrics {
    float ascent = 0, descent = 0, lineHeight = 0;  // pixels; descent is negative
  };
  // A pixel size is the height from the lowest descender to the highest ascender.
  LineMetrics metrics(int pixelSize) const;
  float advance(int pixelSize, char32_t c) const;
  float kerning(int pixelSize, char32_t a, char32_t b) const;
  // The glyph's coverage, 8 bits a pixel, and its box relative to the pen on the baseline (y down).
  struct Bitmap {
    int x0 = 0, y0 = 0, width = 0, height = 0;
    std::vector<unsigned char> pixels;
  };
  Bitmap rasterise(int pixelSize, char32_t c) const;

 private:
  FontFace() = default;
  float scale(int pixelSize) const;

  std::vector<unsigned char> data_;
  struct Info;
  std::unique_ptr<Info> info_;
};

// The advance of a single line of text.
float lineWidth(const FontFace& face, int pixelSize, std::u32string_view text);

// A glyph's pen position: x along the line, y its baseline, in pixels from the rectangle's
// top left.
struct PlacedGlyph {
  char32_t c = 0;
  float x = 0, baseline = 0;
};

// Lays text out in a width x height box: lines end at '\n' and, when wrap is set, at the last
// space that lets the line fit (a word longer than the width is split between letters). Lines
// are aligned in the box and the block of lines in its height; what does not fit overflows.
std::vector<PlacedGlyph> layoutText(const FontFace& face, int pixelSize, std::u32string_view text, float width,
                                    float height, platform::TextAlign align, platform::TextVerticalAlign verticalAlign,
                                    bool wrap);

// The glyphs of one pixel size in one single-channel texture, added on first use.
class GlyphAtlas {
 public:
  GlyphAtlas(const FontFace& face, int pixelSize);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  struct Glyph {
    int x0 = 0, y0 = 0, width = 0, height = 0;  // box relative to the pen, pixels
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;       // in the texture
  };
  // Null when the glyph has no pixels (a space) or the atlas is full.
  const Glyph* glyph(char32_t c);
  GLuint texture() const { return texture_; }
  bool full() const { return full_; }

 private:
  const FontFace& face_;
  int pixelSize_;
  int side_;
  int penX_ = 1, penY_ = 1, shelf_ = 0;  // shelf packing, one pixel apart
  bool full_ = false;
  std::map<char32_t, std::unique_ptr<Glyph>> glyphs_;  // null: nothing to draw
  GLuint texture_ = 0;
};

// The atlases of one face, one per pixel size, made on first use: shared by everything that
// draws text, so the screen and the world reuse each other's glyphs.
class GlyphCache {
 public:
  explicit GlyphCache(std::unique_ptr<FontFace> face) : face_(std::move(face)) {}
  const FontFace* face() const { return face_.get(); }  // null: no text is drawn
  // Needs a face. A full atlas is replaced by a fresh one: glyphs taken from the old one are
  // good only until the next call.
  GlyphAtlas& atlas(int pixelSize);

 private:
  std::unique_ptr<FontFace> face_;
  std::map<int, std::unique_ptr<GlyphAtlas>> atlases_;
};

}  // namespace engine::render
