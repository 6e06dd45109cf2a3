// Text layout without GL: where lines break and how they sit in their box.

#include <gtest/gtest.h>

#include <set>

#include "engine/render/font.h"
#include "engine/render/font_file.h"
#include "engine/render/utf8.h"

namespace {

using namespace engine::render;
using platform::TextAlign;
using platform::TextVerticalAlign;

class TextLayout : public ::testing::Test {
 protected:
  // Skipping here keeps a test's body from running, so the tests use face without a null check. A
  // machine without the font skips them instead of failing.
  void SetUp() override {
    std::string error;
    const std::filesystem::path file = systemFontFile(kLabelFontFamily, error);
    if (file.empty()) GTEST_SKIP() << error;
    face = FontFace::load(file, error);
    if (!face) GTEST_SKIP() << error;
  }
  std::vector<PlacedGlyph> lay(const std::string& text, float width, bool wrap = true,
                               TextAlign align = TextAlign::Left) {
    return layoutText(*face, kSize, decodeUtf8(text), width, 200, align, TextVerticalAlign::Top, wrap);
  }
  // The text of each line, in order.
  static std::vector<std::u32string> lines(const std::vector<PlacedGlyph>& glyphs) {
    std::vector<std::u32string> out;
    float baseline = -1;
    for (const PlacedGlyph& g : glyphs) {
      if (out.empty() || g.baseline != baseline) out.emplace_back();
      baseline = g.baseline;
      out.back() += g.c;
    }
    return out;
  }
  static constexpr int kSize = 20;
  std::unique_ptr<FontFace> face;
};

TEST_F(TextLayout, LinesBreakAtSpacesNewlinesAndInsideLongWords) {
  // Widths are measured from the loaded font, so the cases don't depend on its exact metrics: word
  // + 5 holds "marbles" but not "race" as well. The space at a break appears in neither line.
  const float word = lineWidth(*face, kSize, U"marbles");
  struct Case {
    const char* name;
    std::string text;
    float width;
    bool wrap;
    std::vector<std::u32string> lines;
  };
  const Case cases[] = {
      {"fits", "marbles race", 1000, true, {U"marbles race"}},
      {"breaks at the space", "marbles race", word + 5, true, {U"marbles", U"race"}},
      {"two words a line", "red green blue", lineWidth(*face, kSize, U"red green") + 1, true, {U"red green", U"blue"}},
      {"a long word splits", "marbles", word / 2, true, {}},  // checked below: several lines
      {"newline", "a\nb", 1000, true, {U"a", U"b"}},
      {"no wrap keeps one line", "marbles race", word / 2, false, {U"marbles race"}},
      {"no wrap still breaks at newline", "a\nb", 1, false, {U"a", U"b"}},
  };
  for (const Case& c : cases) {
    const auto glyphs = lay(c.text, c.width, c.wrap);
    // Where a long word splits depends on the font, so an empty expectation asks only for two
    // lines or more.
    if (c.lines.empty()) {
      EXPECT_GE(lines(glyphs).size(), 2u) << c.name;
    } else {
      EXPECT_EQ(lines(glyphs), c.lines) << c.name;
    }
    // Unwrapped lines may run past the width; wrapped ones must end within it, give or take a
    // pixel of rounding.
    if (c.wrap) {
      for (const PlacedGlyph& g : glyphs) EXPECT_LE(g.x + face->advance(kSize, g.c), c.width + 1) << c.name;
    }
  }
}

TEST_F(TextLayout, AlignmentPlacesLinesInTheBox) {
  // The expected places follow from the measured width: if "Go" were 24 wide, it would start at 38
  // when centred and at 76 on the right.
  const float w = lineWidth(*face, kSize, U"Go");
  struct Case {
    TextAlign align;
    float firstX;
  };
  for (const Case c :
       {Case{TextAlign::Left, 0}, Case{TextAlign::Centre, (100 - w) / 2}, Case{TextAlign::Right, 100 - w}}) {
    const auto glyphs = lay("Go", 100, true, c.align);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_NEAR(glyphs[0].x, c.firstX, 1);
  }
  const auto metrics = face->metrics(kSize);
  const auto top = layoutText(*face, kSize, U"Go", 100, 200, TextAlign::Left, TextVerticalAlign::Top, true);
  const auto bottom = layoutText(*face, kSize, U"Go", 100, 200, TextAlign::Left, TextVerticalAlign::Bottom, true);
  // Baselines count downwards from the top of the box, and descent is negative: at -5, the bottom
  // line's baseline would lie at 195 of 200.
  EXPECT_NEAR(top[0].baseline, metrics.ascent, 1);
  EXPECT_NEAR(bottom[0].baseline, 200 + metrics.descent, 1);
}

}  // namespace
