/*
 * Draws win shares per start slot as a bar chart in an RGB image, and passes such an image on to
 * be written as a PNG. drawOddsChart paints back to front, since later shapes overwrite earlier
 * pixels: background, grid, bars with their whiskers, the line of equal chances, the axes and the
 * titles. The vertical scale comes from the data, while the horizontal positions come from the
 * margins and the slot count through barCentre, which callers can use to find the same bars.
 */
#include "engine/watch/odds_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <stb_easy_font.h>

#include "engine/host/png_file.h"

namespace engine::watch {

namespace {

constexpr std::uint32_t kBackground = 0xffffff, kInk = 0x1e293b, kGrid = 0xe2e8f0, kBar = 0x3b82f6,
                        kBarUnfair = 0xef4444, kEven = 0xf59e0b;
// The margins leave a plot of 850 by 400 pixels in the 960 by 540 chart.
constexpr int kLeft = 80, kRight = 30, kTop = 70, kBottom = 70;
constexpr int kTextScale = 2;

// Lines and text all end in fill, the one place that clips to the image. The canvas refers to the
// image without owning it, so the image must outlive it.
class Canvas {
 public:
  explicit Canvas(Image& image) : im_(image) {}

  // x1 and y1 are exclusive. A rectangle that is empty, reversed or wholly outside the image draws
  // nothing.
  void fill(int x0, int y0, int x1, int y1, std::uint32_t colour) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, im_.width), y1 = std::min(y1, im_.height);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) put(x, y, colour);
  }
  // The thickness is centred on y: 3 at y = 100 covers rows 99 to 101. A dash of 10 draws ten
  // pixels, then skips ten; 0 draws a solid line.
  void hline(int x0, int x1, int y, std::uint32_t colour, int thick = 1, int dash = 0) {
    for (int x = x0; x < x1; ++x)
      if (dash == 0 || (x - x0) / dash % 2 == 0) fill(x, y - thick / 2, x + 1, y - thick / 2 + thick, colour);
  }
  // Takes its ends in either order and includes both, hence the + 1 on the exclusive bound.
  void vline(int x, int y0, int y1, std::uint32_t colour, int thick = 1) {
    fill(x - thick / 2, std::min(y0, y1), x - thick / 2 + thick, std::max(y0, y1) + 1, colour);
  }
  enum class Align { Left, Centre, Right };
  // Text from stb_easy_font's quads, scaled; (x, y) is the top left, top centre or top right.
  void text(int x, int y, const std::string& s, std::uint32_t colour, Align align = Align::Left) {
    // stb_easy_font takes a pointer to non-const text, so it gets a copy.
    std::string copy = s;
    const int width = stb_easy_font_width(copy.data()) * kTextScale;
    if (align == Align::Centre) x -= width / 2;
    if (align == Align::Right) x -= width;
    struct Vertex {
      float x, y, z;
      unsigned char c[4];
    };
    // stb_easy_font writes 16 bytes per vertex, three floats and four colour bytes; with any other
    // size the quads would be read from the wrong offsets.
    static_assert(sizeof(Vertex) == 16);
    // Room for 64 quads of four vertices per character, and one character more so that empty text
    // still has a buffer. The byte size passed below stops the library at its end.
    std::vector<Vertex> quads(4 * 64 * (s.size() + 1));
    const int n = stb_easy_font_print(0, 0, copy.data(), nullptr, quads.data(), int(quads.size() * sizeof(Vertex)));
    for (int q = 0; q < n; ++q) {
      const Vertex* v = &quads[std::size_t(4 * q)];
      // The smallest and largest corners give the rectangle whatever order the vertices come in.
      const float qx0 = std::min({v[0].x, v[1].x, v[2].x, v[3].x}), qx1 = std::max({v[0].x, v[1].x, v[2].x, v[3].x});
      const float qy0 = std::min({v[0].y, v[1].y, v[2].y, v[3].y}), qy1 = std::max({v[0].y, v[1].y, v[2].y, v[3].y});
      fill(x + int(std::lround(qx0 * kTextScale)), y + int(std::lround(qy0 * kTextScale)),
           x + int(std::lround(qx1 * kTextScale)), y + int(std::lround(qy1 * kTextScale)), colour);
    }
  }

 private:
  // Does no range check: it relies on fill having clipped x and y.
  void put(int x, int y, std::uint32_t c) {
    std::uint8_t* p = &im_.rgb[(std::size_t(y) * std::size_t(im_.width) + std::size_t(x)) * 3];
    p[0] = std::uint8_t(c >> 16), p[1] = std::uint8_t(c >> 8), p[2] = std::uint8_t(c);
  }
  Image& im_;
};

std::string percent(double v, const char* format = "%.0f%%") {
  char buf[32];
  std::snprintf(buf, sizeof buf, format, v);
  return buf;
}

double slotWidth(std::size_t slots) { return slots ? double(kChartWidth - kLeft - kRight) / double(slots) : 0; }

}  // namespace

// The middle of slot i's equal share of the plot: with 5 slots each share is 170 pixels, so bar 0
// is centred at 80 + 85 = 165.
int barCentre(const OddsTable& t, std::size_t i) {
  return kLeft + int(std::lround(slotWidth(t.slots.size()) * (double(i) + 0.5)));
}

int plotBase() { return kChartHeight - kBottom; }

std::uint32_t Image::at(int x, int y) const {
  const std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
  return std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2];
}

Image drawOddsChart(const OddsTable& t) {
  Image im{kChartWidth, kChartHeight, std::vector<std::uint8_t>(std::size_t(kChartWidth) * kChartHeight * 3)};
  Canvas c(im);
  c.fill(0, 0, im.width, im.height, kBackground);
  const int plotW = im.width - kLeft - kRight, plotH = im.height - kTop - kBottom, base = kTop + plotH;
  const std::size_t n = t.slots.size();
  const double even = n ? 100.0 / double(n) : 0;
  double top = even;
  for (const OddsRow& r : t.slots) top = std::max(top, 100 * r.win.high);
  // The scale has to hold the highest interval bound, not just the highest bar. A bound of 38.2
  // takes steps of 5: with 5% headroom it is 40.11, which rounds up to 45. A bound of 41 takes
  // steps of 10 and ends at 50.
  const double step = top > 40 ? 10 : 5;
  top = std::ceil(top * 1.05 / step) * step;
  // Rows count downwards, so a higher percentage gives a smaller y: with top at 45, 22.5% lies 200
  // pixels above the base.
  auto yOf = [&](double pct) { return base - int(std::lround(pct / top * plotH)); };

  // top is a whole multiple of step, so the last grid line falls on the plot's upper edge.
  for (double v = 0; v <= top + 1e-9; v += step) {  // grid and its scale
    c.hline(kLeft, kLeft + plotW, yOf(v), kGrid);
    c.text(kLeft - 8, yOf(v) - 6, percent(v), kInk, Canvas::Align::Right);
  }
  // One test covers all the slots together, so its result colours every bar, not just the slot
  // that stands out.
  const bool unfair = t.slotWins.p < 0.01;
  const double slotW = slotWidth(n);
  for (std::size_t i = 0; i < n; ++i) {
    const OddsRow& r = t.slots[i];
    // The bar takes 0.3 of the slot's width on each side, which leaves a gap between neighbours.
    const int centre = barCentre(t, i), half = int(slotW * 0.3);
    const double win = r.races ? 100.0 * double(r.wins) / double(r.races) : 0;
    c.fill(centre - half, yOf(win), centre + half, base, unfair ? kBarUnfair : kBar);
    const int lo = yOf(100 * r.win.low), hi = yOf(100 * r.win.high);  // the interval's whisker
    c.vline(centre, hi, lo, kInk, 2);
    c.hline(centre - half / 2, centre + half / 2, hi, kInk, 2);
    c.hline(centre - half / 2, centre + half / 2, lo, kInk, 2);
    c.text(centre, base + 10, r.label, kInk, Canvas::Align::Centre);
  }
  // Drawn after the bars so that it stays visible across them.
  c.hline(kLeft, kLeft + plotW, yOf(even), kEven, 3, 10);  // equal chances
  c.vline(kLeft, kTop, base, kInk, 2);
  c.hline(kLeft, kLeft + plotW, base, kInk, 2);

  char title[200];
  std::snprintf(title, sizeof title, "%s: win %% by start slot, %lld races%s, 95%% intervals", t.scene.c_str(),
                static_cast<long long>(t.races), t.races < t.asked ? " (partial)" : "");
  c.text(im.width / 2, 16, title, kInk, Canvas::Align::Centre);
  char test[160];
  std::snprintf(test, sizeof test, "dashed: equal chances (%.2f%%)   chi-square %.1f, %d df, p = %.4f%s", even,
                t.slotWins.statistic, t.slotWins.degrees, t.slotWins.p, unfair ? "  UNFAIR" : "");
  c.text(im.width / 2, 42, test, kInk, Canvas::Align::Centre);
  c.text(im.width / 2, base + 38, "start slot (1 = the -x side of the start line)", kInk, Canvas::Align::Centre);
  return im;
}

bool writePng(const Image& image, const std::string& path, std::string& error) {
  // The writer gets a bare pointer and the dimensions, so a buffer too short for them is refused
  // here, before it could be read past its end.
  if (image.rgb.size() < std::size_t(image.width) * std::size_t(image.height) * 3) {
    error = "no picture to write to " + path;
    return false;
  }
  return writePngFile(path, image.width, image.height, 3, image.rgb.data(), error);
}

}  // namespace engine::watch
