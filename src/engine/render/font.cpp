/*
 * Reads a TrueType font with stb_truetype, lays text out in pixels and keeps rasterised glyphs in
 * GL textures. Measurements and bitmaps share one scale from font units to pixels, so they agree
 * at a given pixel size. Layout needs only a face, while a glyph's pixels come from the atlas of
 * that size, which rasterises it on first use. An atlas holds a reference to its face, so the face
 * has to outlive it.
 */
#include "engine/render/font.h"

#include <stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/host/data_file.h"

namespace engine::render {

struct FontFace::Info {
  stbtt_fontinfo font{};
  int ascent = 0, descent = 0, lineGap = 0;  // font units
};

std::unique_ptr<FontFace> FontFace::load(const std::filesystem::path& file, std::string& error) {
  std::string why;
  const std::optional<std::string> bytes = readDataFile(file, why);
  if (!bytes) {
    error = "cannot read the font " + file.string() + " (" + why + ")";
    return nullptr;
  }
  std::unique_ptr<FontFace> face(new FontFace());
  // stb_truetype keeps a pointer to the font's bytes instead of copying them, so they must stay in
  // data_, unchanged, as long as the face is used.
  face->data_.assign(bytes->begin(), bytes->end());
  face->info_ = std::make_unique<Info>();
  const int offset = stbtt_GetFontOffsetForIndex(face->data_.data(), 0);
  if (face->data_.empty() || offset < 0 || !stbtt_InitFont(&face->info_->font, face->data_.data(), offset)) {
    error = file.string() + " is not a TrueType font";
    return nullptr;
  }
  stbtt_GetFontVMetrics(&face->info_->font, &face->info_->ascent, &face->info_->descent, &face->info_->lineGap);
  return face;
}

// Defined here, where Info is a complete type, as the unique_ptr's deleter requires.
FontFace::~FontFace() = default;

float FontFace::scale(int pixelSize) const { return stbtt_ScaleForPixelHeight(&info_->font, float(pixelSize)); }

// Descent is negative, so subtracting it adds height. Ascent 1900, descent -500 and gap 100 at
// pixel size 24 give a scale of 24 / 2400 = 0.01, hence 19, -5 and a line height of 25.
FontFace::LineMetrics FontFace::metrics(int pixelSize) const {
  const float s = scale(pixelSize);
  return {float(info_->ascent) * s, float(info_->descent) * s,
          float(info_->ascent - info_->descent + info_->lineGap) * s};
}

float FontFace::advance(int pixelSize, char32_t c) const {
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_->font, int(c), &advance, &bearing);
  return float(advance) * scale(pixelSize);
}

float FontFace::kerning(int pixelSize, char32_t a, char32_t b) const {
  return float(stbtt_GetCodepointKernAdvance(&info_->font, int(a), int(b))) * scale(pixelSize);
}

FontFace::Bitmap FontFace::rasterise(int pixelSize, char32_t c) const {
  Bitmap b;
  const float s = scale(pixelSize);
  int x1 = 0, y1 = 0;
  // The box is y down from the baseline, so y0 is negative for a glyph that rises above it. A
  // character without an outline gets an empty box and no pixels, and drawing is skipped.
  stbtt_GetCodepointBitmapBox(&info_->font, int(c), s, s, &b.x0, &b.y0, &x1, &y1);
  b.width = std::max(0, x1 - b.x0);
  b.height = std::max(0, y1 - b.y0);
  b.pixels.assign(std::size_t(b.width) * std::size_t(b.height), 0);
  if (!b.pixels.empty())
    stbtt_MakeCodepointBitmap(&info_->font, b.pixels.data(), b.width, b.height, b.width, s, s, int(c));
  return b;
}

// Measures the text as one line: a '\n' does not break it. Kerning belongs between two characters,
// so the last one adds only its advance.
float lineWidth(const FontFace& face, int pixelSize, std::u32string_view text) {
  float w = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    w += face.advance(pixelSize, text[i]);
    if (i + 1 < text.size()) w += face.kerning(pixelSize, text[i], text[i + 1]);
  }
  return w;
}

std::vector<PlacedGlyph> layoutText(const FontFace& face, int pixelSize, std::u32string_view text, float width,
                                    float height, platform::TextAlign align, platform::TextVerticalAlign verticalAlign,
                                    bool wrap) {
  struct Line {
    std::size_t begin, end;  // [begin, end) of text
    float width;
  };
  std::vector<Line> lines;
  auto widthOf = [&](std::size_t begin, std::size_t end) {
    float w = 0;
    for (std::size_t i = begin; i < end; ++i) {
      w += face.advance(pixelSize, text[i]);
      if (i + 1 < end) w += face.kerning(pixelSize, text[i], text[i + 1]);
    }
    return w;
  };
  std::size_t begin = 0;
  // The <= lets an empty text, or the end after a final '\n', still make a line. For "a\n" the
  // first line is [0, 1) and next is 2; the second is [2, 2), and next stays 3, which ends the
  // loop. So lines is never empty below.
  while (begin <= text.size()) {
    std::size_t end = begin;
    std::size_t next = text.size() + 1;  // where the following line starts
    std::size_t lastSpace = std::u32string_view::npos;
    float w = 0;
    for (; end < text.size(); ++end) {
      const char32_t c = text[end];
      if (c == U'\n') {
        next = end + 1;
        break;
      }
      const float step = face.advance(pixelSize, c) + (end > begin ? face.kerning(pixelSize, text[end - 1], c) : 0);
      // A space does not trigger a break, so it may hang past the width. Requiring end > begin
      // puts at least one character on a line split inside a word, so the loop advances even when
      // one letter is wider than the box.
      if (wrap && c != U' ' && w + step > width && end > begin) {
        if (lastSpace != std::u32string_view::npos) {
          // The space broken at belongs to neither line. With advances of 10, no kerning and width
          // 50, "ab cdef" overflows at 'e'; the line goes back to [0, 2) and the next starts at 3
          // with "cdef".
          end = lastSpace;
          next = lastSpace + 1;
        } else {
          next = end;
        }
        break;
      }
      if (c == U' ') lastSpace = end;
      w += step;
    }
    // Measured afresh, since w may still include the part of a word that moved to the next line.
    lines.push_back({begin, end, widthOf(begin, end)});
    if (next > text.size()) break;
    begin = next;
  }
  const FontFace::LineMetrics m = face.metrics(pixelSize);
  // The line gap is not counted below the last line. Two lines with ascent 19, descent -5 and line
  // height 25 make a block of 49; centred in a height of 100 it starts at 25.5, with baselines
  // rounded to 45 and 70.
  const float block = m.lineHeight * float(lines.size() - 1) + (m.ascent - m.descent);
  float top = 0;
  if (verticalAlign == platform::TextVerticalAlign::Middle) top = (height - block) / 2;
  if (verticalAlign == platform::TextVerticalAlign::Bottom) top = height - block;
  std::vector<PlacedGlyph> out;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    const Line& l = lines[k];
    float x = 0;
    if (align == platform::TextAlign::Centre) x = (width - l.width) / 2;
    if (align == platform::TextAlign::Right) x = width - l.width;
    const float baseline = std::round(top + m.ascent + m.lineHeight * float(k));
    for (std::size_t i = l.begin; i < l.end; ++i) {
      // Only the stored position is rounded to a whole pixel; x keeps its fraction, so rounding
      // errors do not add up along the line.
      out.push_back({text[i], std::round(x), baseline});
      x += face.advance(pixelSize, text[i]);
      if (i + 1 < l.end) x += face.kerning(pixelSize, text[i], text[i + 1]);
    }
  }
  return out;
}

GlyphAtlas::GlyphAtlas(const FontFace& face, int pixelSize)
    : face_(face), pixelSize_(pixelSize), side_(std::clamp(pixelSize * 20, 256, 2048)) {
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  std::vector<unsigned char> zero(std::size_t(side_) * std::size_t(side_), 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, side_, side_, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  // Glyphs are drawn texel for pixel, so the nearest texel is the filtered one, at a quarter of
  // the reads.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

GlyphAtlas::~GlyphAtlas() { glDeleteTextures(1, &texture_); }

const GlyphAtlas::Glyph* GlyphAtlas::glyph(char32_t c) {
  if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second.get();
  const FontFace::Bitmap b = face_.rasterise(pixelSize_, c);
  std::unique_ptr<Glyph> g;
  if (b.width > 0 && b.height > 0) {
    // Glyphs fill a shelf from left to right. With side 256 and the pen at 240, a width of 20
    // needs 261, so a new shelf starts at x 1, below the tallest glyph of the last one.
    if (penX_ + b.width + 1 > side_) {
      penX_ = 1;
      penY_ += shelf_ + 1;
      shelf_ = 0;
    }
    if (b.width + 2 > side_ || penY_ + b.height + 1 > side_) {
      full_ = true;
      return nullptr;  // not remembered: a later atlas may have room
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Bitmap rows are packed without padding, while GL by default expects each row to start on a
    // multiple of four bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, penX_, penY_, b.width, b.height, GL_RED, GL_UNSIGNED_BYTE, b.pixels.data());
    const float side = float(side_);
    g = std::make_unique<Glyph>(Glyph{b.x0, b.y0, b.width, b.height, float(penX_) / side, float(penY_) / side,
                                      float(penX_ + b.width) / side, float(penY_ + b.height) / side});
    penX_ += b.width + 1;
    shelf_ = std::max(shelf_, b.height);
  }
  // A glyph without pixels is stored as null, so a space is not rasterised again at each request.
  return (glyphs_[c] = std::move(g)).get();
}

GlyphAtlas& GlyphCache::atlas(int pixelSize) {
  // A new size gets a null entry here, so first use and replacement share one path. Replacing an
  // atlas destroys its texture and its glyphs.
  auto& a = atlases_[pixelSize];
  if (!a || a->full()) a = std::make_unique<GlyphAtlas>(*face_, pixelSize);
  return *a;
}

}  // namespace engine::render
