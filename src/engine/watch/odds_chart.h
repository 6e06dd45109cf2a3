#pragma once

// The odds table's picture: win % per start slot as bars, each with its 95% interval, over the
// line of equal chances, drawn by our own code into an RGB image and written as a PNG.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/watch/odds.h"

namespace engine::watch {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgb;         // rows top first, three bytes a pixel
  std::uint32_t at(int x, int y) const;  // 0xRRGGBB
};

inline constexpr int kChartWidth = 960;
inline constexpr int kChartHeight = 540;

Image drawOddsChart(const OddsTable& table);
// Where the chart puts things, in pixels from the top left: the bar of start slot index i
// (from 0) is centred at barCentre(table, i) and stands on the line plotBase().
int barCentre(const OddsTable& table, std::size_t i);
int plotBase();
// False, and why in error (naming the file), when the file is not written whole.
bool writePng(const Image& image, const std::string& path, std::string& error);

}  // namespace engine::watch
