#include "window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

#include "engine/host/log_sink.h"
#include "engine/render/screenshot.h"

namespace player {

bool displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) return true;
  return false;
}

std::unique_ptr<Screen> openScreen(const Options& o, const std::filesystem::path& imagesDir, std::string& error) {
  error.clear();
  ScreenSettings s;
  s.width = o.width;
  s.height = o.height;
  s.fullscreen = o.fullscreen;
  s.debugDraw = o.debugDraw;
  s.screenshots = o.screenshots;
  s.imagesDir = imagesDir;
  s.quitScene = Options{}.scene;  // the game's first scene, its menu
  if (!o.check && !o.headless && displayAvailable()) {
    s.window = true;
    std::string why;
    if (auto screen = Screen::open(s, why)) {
      engine::writeStderrLine(platform::LogLevel::Info, "window " + std::to_string(s.width) + "x" +
                                                            std::to_string(s.height) + ": " +
                                                            screen->context_->description());
      return screen;
    }
    engine::writeStderrLine(platform::LogLevel::Warning, "no window (" + why + "); running headless");
    s.window = false;
  }
  if (o.screenshots.empty()) return nullptr;
  auto screen = Screen::open(s, error);
  if (!screen) error = "cannot make the screenshots: " + error;
  return screen;
}

std::unique_ptr<Screen> Screen::open(const ScreenSettings& settings, std::string& error) {
  std::unique_ptr<Screen> s(new Screen(settings));
  engine::render::ContextSettings c;
  c.offscreen = !settings.window;
  c.width = settings.width;
  c.height = settings.height;
  c.fullscreen = settings.fullscreen;
  s->context_ = engine::render::GlContext::create(c, error);
  if (!s->context_) return nullptr;
  engine::render::RenderSettings r;
  r.imagesDir = settings.imagesDir;
  r.errors = [](const std::string& e) { engine::writeStderrLine(platform::LogLevel::Error, e); };
  try {
    s->renderer_ = std::make_unique<engine::render::Renderer>(r);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  return s;
}

Screen::~Screen() = default;

double Screen::frameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds = lastTick_ ? double(now - lastTick_) / double(SDL_GetPerformanceFrequency()) : 1.0 / 60;
  lastTick_ = now;
  return std::clamp(seconds, 0.0, kHitchSeconds);
}

bool Screen::afterFrame(engine::Runtime& rt) {
  const std::uint64_t frame = rt.frameCount();
  const bool shot = std::any_of(settings_.screenshots.begin(), settings_.screenshots.end(),
                                [frame](const Screenshot& s) { return s.frame == frame; });
  if (settings_.window || shot) {
    int width = settings_.width, height = settings_.height;
    if (settings_.window) context_->drawableSize(width, height);
    rt.fillDrawList(list_, settings_.debugDraw);
    renderer_->render(list_, width, height);
  }
  if (shot) {
    const std::vector<std::uint8_t> pixels = renderer_->readPixels();
    for (const Screenshot& s : settings_.screenshots) {
      std::string error;
      if (s.frame == frame && !engine::render::writePng(s.file, renderer_->width(), renderer_->height(), pixels, error))
        failures_.push_back("screenshot " + s.file + "@" + std::to_string(s.frame) + ": " + error);
    }
  }
  if (!settings_.window) return true;
  int width = 0, height = 0;
  context_->drawableSize(width, height);
  renderer_->present(width, height);
  context_->swap();
  return readEvents(rt);
}

bool Screen::readEvents(const engine::Runtime& rt) {
  bool go = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    if (e.type == SDL_QUIT) go = false;
    if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE && rt.activeSceneName() == settings_.quitScene) go = false;
  }
  return go;
}

}  // namespace player
