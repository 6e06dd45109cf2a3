#pragma once

// Tiny scenes rendered offscreen at a small size, read back as pixels. One ES 3.0 context per
// test program. Without one the tests skip, unless MARBLES_REQUIRE_GL is set (CI): then they
// fail, so a machine that lost its GL drivers cannot pass quietly.

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/context.h"
#include "engine/render/renderer.h"
#include "engine/render/screenshot.h"
#include "engine/runtime/engine_components.h"
#include "engine/runtime/runtime.h"
#include "support/fixture.h"

namespace rendertest {

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

inline std::ostream& operator<<(std::ostream& os, Rgb c) {
  return os << "rgb(" << c.r << ", " << c.g << ", " << c.b << ")";
}

inline bool near(Rgb a, Rgb b, int tolerance = 2) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  Rgb at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
  // By fractions of the picture: (0.5, 0.5) is the centre, (0, 0) the top left pixel.
  Rgb atFraction(float fx, float fy) const {
    return at(std::min(width - 1, int(fx * float(width))), std::min(height - 1, int(fy * float(height))));
  }
  // Mean position of the pixels that match, in fractions of the picture; {-1, -1} when none.
  template <class Match>
  std::pair<float, float> centroid(Match match) const {
    double sx = 0, sy = 0;
    int n = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (match(at(x, y))) {
          sx += x + 0.5;
          sy += y + 0.5;
          ++n;
        }
    if (n == 0) return {-1, -1};
    return {float(sx / n / width), float(sy / n / height)};
  }
};

// A test image of quarters, red and green on top, blue and white below, as a PNG file.
inline bool writeQuarters(const std::string& path, int size) {
  const unsigned char colours[4][3] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};
  std::vector<unsigned char> pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const auto& c = colours[(y >= size / 2) * 2 + (x >= size / 2)];
      pixels.insert(pixels.end(), {c[0], c[1], c[2], 255});
    }
  return stbi_write_png(path.c_str(), size, size, 4, pixels.data(), size * 4) != 0;
}

inline bool reddish(Rgb c) { return c.r > 120 && c.r > 2 * c.g + 20 && c.r > 2 * c.b + 20; }

// The shared offscreen context, made on first use; null with the reason in error. It lives
// until the process ends, so the GL driver stays loaded and leak reports can name its frames.
inline engine::render::GlContext* sharedContext(std::string& error) {
  static std::string why;
  static engine::render::GlContext* const context = [] {
    engine::render::ContextSettings s;
    s.offscreen = true;
    s.width = 64;
    s.height = 64;
    return engine::render::GlContext::create(s, why).release();
  }();
  error = why;
  return context;
}

// The background of test cameras: a colour no lit surface here comes near.
inline const char* kBackground = "#203040";
inline const Rgb kBackgroundRgb{0x20, 0x30, 0x40};

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    if (!sharedContext(error)) {
      if (std::getenv("MARBLES_REQUIRE_GL")) FAIL() << "MARBLES_REQUIRE_GL is set and " << error;
      GTEST_SKIP() << "skipped: " << error;
    }
    engine::registerEngineComponents(registry);
    engine::RuntimeOptions o = testsupport::captureOptions(log.logs, &registry);
    rt = std::make_unique<engine::Runtime>(std::move(o));
    engine::render::RenderSettings s;
    s.errors = [this](const std::string& e) { renderErrors.push_back(e); };
    s.imagesDir = imagesDir;
    s.shadowMapSize = 1024;
    renderer = std::make_unique<engine::render::Renderer>(s);
  }

  // A scene of these objects (JSON object texts), started at once.
  void scene(const std::string& objects) {
    rt->addScene("test", "{\"objects\": [" + objects + "]}");
    ASSERT_TRUE(rt->start("test")) << log.dumpLogs();
  }

  // Set MARBLES_SAVE_PICTURES=DIR to look at every picture a test takes (TEST-N.png).
  Picture picture(int width = 64, int height = 48, bool debugDraw = false) {
    rt->fillDrawList(list, debugDraw);
    stats = renderer->render(list, width, height);
    Picture p{width, height, renderer->readPixels()};
    if (const char* dir = std::getenv("MARBLES_SAVE_PICTURES")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string error;
      engine::render::writePng(std::string(dir) + "/" + info->name() + "-" + std::to_string(++saved_) + ".png", width,
                               height, p.rgba, error);
    }
    return p;
  }

  // A camera at the origin looking along +z.
  static std::string camera(const std::string& extra = "") {
    return R"({"name": "camera", "components": [{"class": "Camera", "fields": {"background": ")" +
           std::string(kBackground) + "\"" + extra + "}}]}";
  }

  testsupport::CapturedLog log;
  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
  std::string imagesDir;
  std::vector<std::string> renderErrors;
  std::unique_ptr<engine::render::Renderer> renderer;
  engine::DrawList list;
  engine::render::FrameStats stats;

 private:
  int saved_ = 0;
};

}  // namespace rendertest
