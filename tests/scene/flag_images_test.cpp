#include <gtest/gtest.h>

#include <stb_image.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "state/roster.h"

namespace {

// What a flag about 32 pixels wide shows of its design: a 12 x 8 grid of mean colours.
constexpr int kCellsX = 12, kCellsY = 8;
using Cells = std::vector<std::array<float, 3>>;

struct FlagImage {
  int width = 0, height = 0;
  Cells cells;
};

FlagImage load(std::string_view code) {
  const std::string file = std::string(MARBLES_SOURCE_DIR) + "/images/flag_" + std::string(code) + ".png";
  FlagImage out;
  int channels = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(file.c_str(), &out.width, &out.height, &channels, 3),
                                                         stbi_image_free);
  if (!pixels) return out;
  out.cells.assign(kCellsX * kCellsY, {0, 0, 0});
  std::vector<int> counts(kCellsX * kCellsY, 0);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      const int cell = (y * kCellsY / out.height) * kCellsX + x * kCellsX / out.width;
      const unsigned char* p = pixels.get() + 3 * (std::size_t(y) * std::size_t(out.width) + std::size_t(x));
      for (int k = 0; k < 3; ++k) out.cells[std::size_t(cell)][std::size_t(k)] += p[k];
      ++counts[std::size_t(cell)];
    }
  for (std::size_t c = 0; c < out.cells.size(); ++c)
    for (float& v : out.cells[c]) v /= float(counts[c]);
  return out;
}

float distance(const std::array<float, 3>& a, const std::array<float, 3>& b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST(FlagImages, EveryRacerHasAFlagInTheSameFrame) {
  for (std::string_view code : marbles::kRoster) {
    const FlagImage f = load(code);
    ASSERT_FALSE(f.cells.empty()) << "images/flag_" << code << ".png cannot be read";
    EXPECT_EQ(f.width * 2, f.height * 3) << code << " is " << f.width << "x" << f.height << ", not 3:2";
  }
}

// Two flags that share their colours (Switzerland and Canada, Poland and Czechia) must still
// differ in their design: over a fifth of the grid clearly another colour.
TEST(FlagImages, EveryPairDiffersAtThirtyTwoPixels) {
  constexpr float kClearlyOther = 60;  // of 441, the distance from black to white
  constexpr float kShare = 0.2f;
  std::vector<Cells> flags;
  for (std::string_view code : marbles::kRoster) flags.push_back(load(code).cells);
  for (std::size_t a = 0; a < flags.size(); ++a)
    for (std::size_t b = a + 1; b < flags.size(); ++b) {
      if (flags[a].empty() || flags[b].empty()) continue;  // reported by the test above
      int other = 0;
      for (std::size_t c = 0; c < flags[a].size(); ++c) other += distance(flags[a][c], flags[b][c]) > kClearlyOther;
      EXPECT_GE(float(other), kShare * float(flags[a].size()))
          << marbles::kRoster[a] << " and " << marbles::kRoster[b] << " differ in only " << other << " cells";
    }
}

}  // namespace
