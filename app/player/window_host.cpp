/*
 * Shows a run through SDL and GL, in a window or offscreen for named screenshot frames. openScreen
 * turns the options into settings and chooses between the two; Screen::open then makes the context
 * before the renderer that draws on it. Once a frame, afterFrame draws the wanted track pictures,
 * renders and saves the frame and, in a window, presents it, waits, and passes input to the
 * runtime. Saved window settings are tied to a runtime, so keepSettings and releaseSettings must
 * bracket its life.
 */
#include "window_host.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "browser_frame.h"
#include "engine/host/log_sink.h"
#include "engine/render/screenshot.h"
#include "engine/ui/input.h"
#include "engine/watch/finish_replay.h"
#include "engine/watch/race_watch.h"
#include "seed_tracks.h"
#include "window_icon.h"

namespace player {

namespace {

// "DISPLAY=:0", or both displays the environment names, for the line that says why there is no
// window on them.
std::string namedDisplays() {
  // A variable set to nothing counts as not set. With both named the result reads like "DISPLAY=:0
  // WAYLAND_DISPLAY=wayland-0".
  std::string named;
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* v = std::getenv(name); v && *v) {
      if (!named.empty()) named += ' ';
      named.append(name).append("=").append(v);
    }
  return named;
}

}  // namespace

// A browser page has neither variable to go by, so it is asked about first.
bool displayAvailable() { return inBrowserPage() || !namedDisplays().empty(); }

std::unique_ptr<Screen> openScreen(const Options& o, const std::filesystem::path& dataDir, std::string& error) {
  error.clear();
  ScreenSettings s;
  s.width = o.width;
  s.height = o.height;
  s.fullscreen = o.fullscreen;
  s.debugDraw = o.debugDraw;
  s.samples = o.msaa;
  s.screenshots = o.screenshots;
  // An empty dataDir is passed on as it is: joined with "images" it would become a path relative
  // to the working directory.
  s.imagesDir = dataDir.empty() ? dataDir : dataDir / "images";
  if (const std::filesystem::path cache = cacheDir(); !cache.empty()) s.picturesDir = cache / "pictures";
  // A font shipped with the game's data wins over the system's.
  std::error_code ec;
  if (const auto font = dataDir / "fonts" / "DejaVuSans.ttf";
      !dataDir.empty() && std::filesystem::is_regular_file(font, ec))
    s.fontFile = font;
  if (!o.check && !o.headless && displayAvailable()) {
    s.window = true;
    // With no Wayland display named, SDL would still try one first, and libwayland prints its
    // own complaint when it finds none.
    if (const char* w = std::getenv("WAYLAND_DISPLAY"); !inBrowserPage() && (!w || !*w))
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    // Kept apart from error, because a window that fails is only a warning and must not fail the
    // run.
    std::string why;
    if (auto screen = Screen::open(s, why)) {
      engine::writeStderrLine(platform::LogLevel::Info, "window " + std::to_string(s.width) + "x" +
                                                            std::to_string(s.height) + ": " +
                                                            screen->context_->description());
      return screen;
    }
    engine::writeStderrLine(platform::LogLevel::Warning,
                            "no window on " + namedDisplays() + ": " + why + "; running headless");
    s.window = false;
  }
  // Null with error still empty tells the caller that there is simply nothing to show.
  if (o.screenshots.empty()) return nullptr;
  std::unique_ptr<Screen> screen;
  error = pictureSizeProblem(s.width, s.height, 0);  // before the context, which is made of that size
  if (error.empty()) screen = Screen::open(s, error);
  // The context's own limit is known only now. If the size breaks it, the screen just made is
  // destroyed on the way out and the caller gets null with the reason.
  if (screen) error = pictureSizeProblem(s.width, s.height, screen->context_->largestPictureSide());
  if (!error.empty()) {
    error = "cannot make the screenshots: " + error;
    return nullptr;
  }
  return screen;
}

std::string pictureSizeProblem(int width, int height, int largestSide) {
  const std::string size = "--size " + std::to_string(width) + "x" + std::to_string(height);
  // Widened before multiplying, since 65536x65536 would overflow an int. 8192x4096 = 33,554,432 is
  // exactly the limit and passes; 8192x4097 does not.
  if (std::int64_t{width} * height > kMostPicturePixels)
    return size + " is too large a picture: at most " + std::to_string(kMostPicturePixels) +
           " pixels in all (8192x4096)";
  // A long thin picture can pass the total and still fail here: 16384x1024 is 16,777,216 pixels,
  // but too wide for a context that stops at 8192.
  if (largestSide > 0 && (width > largestSide || height > largestSide))
    return size + " is too large for this GL context: at most " + std::to_string(largestSide) + " pixels a side";
  return {};
}

std::unique_ptr<Screen> Screen::open(const ScreenSettings& settings, std::string& error) {
  std::unique_ptr<Screen> s(new Screen(settings));
  engine::render::ContextSettings c;
  c.offscreen = !settings.window;
  c.width = settings.width;
  c.height = settings.height;
  c.fullscreen = settings.fullscreen;
  c.iconPng = windowIconPng();
  s->context_ = engine::render::GlContext::create(c, error);
  if (!s->context_) return nullptr;
  if (settings.window) {
    s->fullscreen_ = settings.fullscreen;
    // Gamepads are optional. If this fails gamepads_ stays null, which also tells the destructor
    // that there is no subsystem start of ours to undo.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
      s->gamepads_ = std::make_unique<Gamepads>();
    else
      engine::writeStderrLine(platform::LogLevel::Info, std::string("no gamepads: ") + SDL_GetError());
  }
  engine::render::RenderSettings r;
  r.imagesDir = settings.imagesDir;
  r.picturesDir = settings.picturesDir;
  r.fontFile = settings.fontFile;
  r.samples = settings.samples < 0 ? engine::render::kAutoSamples : settings.samples;
  r.errors = [](const std::string& e) { engine::writeStderrLine(platform::LogLevel::Error, e); };
  // The renderer reports failure by throwing; callers of open are promised null and a reason
  // instead.
  try {
    s->renderer_ = std::make_unique<engine::render::Renderer>(r);
  } catch (const std::exception& e) {
    error = e.what();
    return nullptr;
  }
  return s;
}

// The controls are uninstalled only if they are still this screen's, so another's are left alone.
// The gamepads go before the subsystem they were made under, and SDL counts subsystem starts, so
// the quit matches the one successful start in open.
Screen::~Screen() {
  if (engine::DisplayControls::current() == this) engine::DisplayControls::install(nullptr);
  if (!gamepads_) return;
  gamepads_.reset();
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void Screen::showErrors(const std::string& text) const {
  if (text.empty() || !settings_.window) return;
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Marbles", text.c_str(), context_->window()) != 0)
    engine::writeStderrLine(platform::LogLevel::Warning, std::string("no message box: ") + SDL_GetError());
}

double Screen::frameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double seconds = lastTick_ ? double(now - lastTick_) / double(SDL_GetPerformanceFrequency()) : 1.0 / 60;
  // The raw counter is kept, not the clamped time, so what a stall loses is dropped for good:
  // after a 2 second gap this call gives 0.1 and the next one measures from now.
  lastTick_ = now;
  return std::clamp(seconds, 0.0, kHitchSeconds);
}

engine::PictureFinder Screen::pictures(SceneText text) {
  pictures_ = std::make_unique<TrackPictures>(settings_.picturesDir, std::move(text));
  // The finder holds a bare pointer into pictures_, so it must not be used after this screen is
  // gone or after a second call here, which would replace the object.
  return [p = pictures_.get()](std::string_view scene) { return p->find(scene); };
}

bool Screen::afterFrame(engine::Runtime& rt) {
  // These use the same renderer as the frame, so they come first; drawn later, they would replace
  // the frame that readPixels and present are to take.
  if (pictures_) pictures_->drawWanted(*renderer_, rt);
  const std::uint64_t frame = rt.frameCount();
  const bool shot = std::any_of(settings_.screenshots.begin(), settings_.screenshots.end(),
                                [frame](const Screenshot& s) { return s.frame == frame; });
  if (settings_.window || shot) {
    int width = settings_.width, height = settings_.height;
    if (settings_.window) context_->drawableSize(width, height);
    rt.fillDrawList(list_, settings_.debugDraw);
    if (!nameTags_) list_.tags.clear();
    renderer_->render(list_, width, height);
  }
  if (shot) {
    // Read back once for the frame, however many files ask for it. A file that cannot be written
    // is noted in failures_ and the others are still tried.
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
  pace();
  // The size goes in before the events, whose pointer positions are in these drawable pixels.
  rt.setWindowSize(width, height);
  // readEvents has to run first: a key handled in it may be what makes quitRequested true.
  return readEvents(rt) && !rt.quitRequested();
}

namespace {

// A typed key reaches the control of the screen that stands for it (a pad's digit), through
// the same tap a finger makes, so only where that control shows and a tap would reach it.
void tapShown(engine::Runtime& rt, const std::string& name) {
  // The slash keeps the match to a whole last name: "d5" finds "pad/d5" but not "pad/ad5". Only
  // the first match is tapped, so one key never makes two taps.
  for (const engine::ui::Element& e : rt.screen().elements)
    if (e.kind == engine::ui::Kind::Button && (e.path == name || e.path.ends_with("/" + name))) {
      const engine::ui::Vec2 at = e.rect.centre();
      rt.tap(at.x, at.y);
      return;
    }
}

}  // namespace

void Screen::apply(const Command& c, engine::Runtime& rt) {
  // Null when no race is being watched; the follow and camera commands then do nothing.
  engine::watch::RaceWatch* watch = engine::watch::RaceWatch::current();
  switch (c.kind) {
    case Command::Kind::UiKey: rt.key(c.key); break;
    case Command::Kind::ToggleFullscreen: setFullscreen(!fullscreen_); break;
    case Command::Kind::ToggleNameTags: setNameTags(!nameTags_); break;
    case Command::Kind::FollowPlace:
      if (watch) watch->followPlace(c.place);
      break;
    case Command::Kind::FollowNext:
      if (watch) watch->followNext();
      break;
    case Command::Kind::FollowLeader:
      if (watch) watch->followLeader();
      break;
    case Command::Kind::Replay:
      if (engine::watch::FinishReplay* replay = engine::watch::FinishReplay::current()) replay->toggle();
      break;
    // place carries the digit here, so 7 taps the button "d7"; for CycleCamera it is the argument
    // of cycleCamera.
    case Command::Kind::TypeDigit: tapShown(rt, "d" + std::to_string(c.place)); break;
    case Command::Kind::EraseDigit: tapShown(rt, "erase"); break;
    case Command::Kind::CycleCamera:
      if (watch) watch->cycleCamera(c.place);
      break;
  }
}

void Screen::pace() {
  // Made here rather than in open, as it needs the vsync state and display rate of a window on
  // show. A rate of 0 stands for a display that cannot be asked.
  if (!pacer_) {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(context_->window());
    pacer_.emplace(context_->vsync(),
                   display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
  }
  const double frequency = double(SDL_GetPerformanceFrequency());
  // The time since the last frame was shown, without that frame's pause. The first frame has
  // nothing to measure from and counts as one full period.
  const double busy = shownTick_ ? double(SDL_GetPerformanceCounter() - shownTick_) / frequency : pacer_->period();
  double pause = pacer_->pauseAfter(busy);
  // A minimised window's swaps may not wait for the display: held, no more than its rate.
  if (presence_.held()) pause = std::max(pause, pacer_->period() - busy);
  if (pacer_->capped() && !capNoted_) {
    capNoted_ = true;
    engine::writeStderrLine(
        platform::LogLevel::Info,
        pacer_->why() + ": frames capped at " + std::to_string(int(std::lround(1 / pacer_->period()))) + " per second");
  }
  // The check keeps a negative pause from turning into a huge unsigned delay. The cast drops the
  // fraction: 12.7 ms waits 12.
  if (pause > 0) SDL_Delay(Uint32(pause * 1000));
  // Taken after the delay, so that the next busy time does not include it.
  shownTick_ = SDL_GetPerformanceCounter();
}

void Screen::keepSettings(engine::Runtime& rt, bool sizeGiven) {
  if (!settings_.window || kept_) return;
  kept_ = std::make_unique<engine::WindowSettings>(rt);
  const engine::WindowPlacement& p = kept_->placement();
  SDL_Window* w = context_->window();
  // Size and position are set before a saved fullscreen is restored, so that they are what the
  // window goes back to. This method uses switchFullscreen and sets the fields directly because
  // the public setters would save in the middle of loading.
  if (p.size && !sizeGiven) SDL_SetWindowSize(w, p.size->first, p.size->second);
  if (p.position) SDL_SetWindowPosition(w, p.position->first, p.position->second);
  if (p.fullscreen && !settings_.fullscreen) switchFullscreen(true);
  nameTags_ = p.nameTags;
  director_ = p.director;
  engine::DisplayControls::install(this);
}

void Screen::releaseSettings() {
  // The controls go first, so the settings screen cannot reach this object while it lets go. With
  // kept_ null, later changes still apply but are not saved, and keepSettings may be called again
  // for another runtime.
  if (engine::DisplayControls::current() == this) engine::DisplayControls::install(nullptr);
  kept_.reset();
}

// What the window is now; a fullscreen window keeps the size and place it had before. Fullscreen
// itself is saved only as the player switches it, not as --fullscreen gave it.
void Screen::saveSettings(bool withFullscreen) {
  if (!kept_) return;
  // Starts from what was kept, so whatever is not set below survives: after a launch with
  // --fullscreen, toggling the names leaves the saved fullscreen as it was.
  engine::WindowPlacement p = kept_->placement();
  if (!fullscreen_) {
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(context_->window(), &x, &y);
    SDL_GetWindowSize(context_->window(), &w, &h);
    p.size = {{w, h}};
    p.position = {{x, y}};
  }
  if (withFullscreen) p.fullscreen = fullscreen_;
  p.nameTags = nameTags_;
  p.director = director_;
  kept_->save(p);
}

void Screen::setFullscreen(bool on) {
  switchFullscreen(on);
  // If SDL refused the switch, fullscreen_ still has its old value, so what is saved matches the
  // window.
  saveSettings(true);
}

void Screen::setNameTags(bool on) {
  nameTags_ = on;
  saveSettings(false);
}

void Screen::setDirector(bool on) {
  director_ = on;
  saveSettings(false);
}

void Screen::switchFullscreen(bool on) {
  if (SDL_SetWindowFullscreen(context_->window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
    fullscreen_ = on;
  else
    engine::writeStderrLine(platform::LogLevel::Warning, std::string("fullscreen: ") + SDL_GetError());
}

// Mouse and touch come in window coordinates; the user interface is laid out in drawable
// pixels, which differ on a high-density screen.
bool Screen::readEvents(engine::Runtime& rt) {
  int windowW = 1, windowH = 1, drawW = 1, drawH = 1;
  SDL_GetWindowSize(context_->window(), &windowW, &windowH);
  context_->drawableSize(drawW, drawH);
  // With a window 1280 wide and a drawable 2560 wide, sx is 2 and a click at x 100 becomes 200.
  // The max guards against dividing by a zero size.
  const float sx = float(drawW) / float(std::max(windowW, 1)), sy = float(drawH) / float(std::max(windowH, 1));
  constexpr int kMouse = 0;
  using engine::ui::PointerAction;
  auto pointer = [&rt](PointerAction a, int id, float x, float y) { rt.pointer({a, id, x, y}); };
  const CommandSink commands = [this, &rt](const Command& c) { apply(c, rt); };
  bool go = true;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      // Only notes the wish to quit; the rest of the queue is still read before the loop ends.
      case SDL_QUIT: go = false; break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;  // fingers come below
        pointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerAction::Down : PointerAction::Up, kMouse, float(e.button.x) * sx,
                float(e.button.y) * sy);
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          pointer(PointerAction::Move, kMouse, float(e.motion.x) * sx, float(e.motion.y) * sy);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) pointer(PointerAction::Leave, kMouse, 0, 0);
        if (presence_.read(e.window)) holdGame(rt, presence_.held());
        // SDL also sends a size change when the program itself resizes the window, so this save
        // must not record fullscreen as the player's choice.
        if (e.window.event == SDL_WINDOWEVENT_MOVED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          saveSettings(false);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERUP:
      case SDL_FINGERMOTION: {
        // The mouse has id 0, so a non-negative finger id is folded into 1 to kMaxPointers - 1.
        // Were the maximum 10, finger 12 would get 1 + 12 % 9 = 4.
        const int id = 1 + int(e.tfinger.fingerId % (engine::ui::Input::kMaxPointers - 1));
        // SDL gives finger positions as fractions of the window, so they are scaled by the
        // drawable size and not by sx and sy: 0.5 of 2560 is 1280.
        const float x = e.tfinger.x * float(drawW), y = e.tfinger.y * float(drawH);
        if (e.type == SDL_FINGERUP) {
          pointer(PointerAction::Up, id, x, y);
          pointer(PointerAction::Leave, id, x, y);  // a lifted finger is gone
        } else {
          pointer(e.type == SDL_FINGERDOWN ? PointerAction::Down : PointerAction::Move, id, x, y);
        }
        break;
      }
      case SDL_KEYDOWN: {
        // During a race a Tab follows the next racer and leaves the focus where it is, so that
        // Enter never presses a control the player did not choose; before it, Tab moves the focus.
        bool followed = false;
        // One key press may hand over several commands. followed is set by FollowNext and looked
        // at by a Tab that comes after it, so their order matters; if no racer was followed, the
        // Tab goes on to apply and moves the focus.
        readKey(e.key, [&](const Command& c) {
          if (c.kind == Command::Kind::FollowNext) {
            engine::watch::RaceWatch* watch = engine::watch::RaceWatch::current();
            followed = watch && watch->started() && watch->followNext();
          } else if (!(followed && c.kind == Command::Kind::UiKey && c.key.key == engine::ui::Key::Tab)) {
            apply(c, rt);
          }
        });
        break;
      }
      default:
        if (gamepads_) gamepads_->read(e, commands);
        break;
    }
  }
  return go;
}

}  // namespace player
