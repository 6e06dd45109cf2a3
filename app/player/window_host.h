#pragma once

// What a run shows. Headless and asked for no picture, nothing here is made and GL is never
// touched. Headless with screenshots, an offscreen context draws only the frames they name. In
// a window (SDL2), every frame is drawn and shown with vsync, frames take the measured real
// time, and the window's events are read between frames.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "desktop_events.h"
#include "frame_pacer.h"
#include "engine/host/display_controls.h"
#include "engine/host/window_settings.h"
#include "engine/render/context.h"
#include "engine/render/renderer.h"
#include "engine/runtime/runtime.h"
#include "options.h"
#include "track_pictures.h"

namespace player {

struct ScreenSettings {
  bool window = false;  // false: offscreen, for screenshots
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool debugDraw = false;  // colliders and triggers as wireframes
  int samples = -1;        // multisampling; -1: the renderer's choice for the context
  std::vector<Screenshot> screenshots;
  std::filesystem::path imagesDir;
  std::filesystem::path fontFile;     // empty: the system's (engine/render/font_file.h)
  std::filesystem::path picturesDir;  // the track pictures' cache; empty: no pictures
};

// The most pixels a screenshot run draws: the frame, its copy read back and the encoded file
// stay under 1 GB (8192x4096 takes 0.74 GB on llvmpipe).
inline constexpr std::int64_t kMostPicturePixels = std::int64_t{8192} * 4096;

// Why pictures of --size width x height cannot be made where the context draws at most
// largestSide pixels a side (0: not known yet); empty when they can.
std::string pictureSizeProblem(int width, int height, int largestSide);

// A desktop session to open a window on is there (an X11 or Wayland display).
bool displayAvailable();

// The screen a run asks for: a window where there is a display and --headless is not given,
// else offscreen when it asks for screenshots, else none (null, and GL is never touched). A
// window that cannot be had is a warning and the run goes on headless. Null with error set
// when screenshots are asked for and no context at all can be had. dataDir: the game's data
// (its images/ and fonts/), empty when there is none.
std::unique_ptr<class Screen> openScreen(const Options& o, const std::filesystem::path& dataDir, std::string& error);

class Screen final : public engine::DisplayControls {
 public:
  // Opens the window or the offscreen context and the renderer. Null, with the reason in
  // error, when there is no OpenGL ES 3.0 context to be had.
  static std::unique_ptr<Screen> open(const ScreenSettings& settings, std::string& error);
  ~Screen() override;
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  bool windowed() const { return settings_.window; }
  // A window takes the settings saved by an earlier launch (its size, position, fullscreen and
  // the racers' names; a size or fullscreen the command line gave wins) and saves them as the
  // player changes them. Once, when the runtime and its store are there.
  void keepSettings(engine::Runtime& rt, bool sizeGiven);
  // Lets go of that runtime, before it goes (the screen outlives it).
  void releaseSettings();
  // Real seconds since the previous call, at most kHitchSeconds so that a stall is not caught
  // up; the first call gives a 60th of a second.
  double frameSeconds();
  // After each frame: draws it when it is to be seen, writes its screenshots, and hands the
  // window's size and its mouse, touch and key events to the runtime's user interface. False
  // when the player asks to quit: the window closed, or Esc where the scene lets it quit.
  bool afterFrame(engine::Runtime& rt);
  // A window run's fatal errors (one a line), in a message box over the window, as well as on
  // stderr: a player who started the game from a desktop menu has no terminal. Returns when the
  // player closes the box; nothing when text is empty.
  void showErrors(const std::string& text) const;
  // The settings screen's controls (a window's only): switched and saved as by F11 and N.
  bool fullscreen() const override { return fullscreen_; }
  void setFullscreen(bool on) override;
  bool nameTags() const override { return nameTags_; }
  void setNameTags(bool on) override;
  // Pictures of tracks for the track choice, drawn with this screen's renderer between frames;
  // the runtime's finder of them. Once, before the runtime is made.
  engine::PictureFinder pictures(SceneText text);
  bool director() const override { return director_; }
  void setDirector(bool on) override;
  // Screenshots that could not be written, as messages; the run fails with them.
  const std::vector<std::string>& failures() const { return failures_; }

  static constexpr double kHitchSeconds = 0.1;

 private:
  friend std::unique_ptr<Screen> openScreen(const Options&, const std::filesystem::path&, std::string&);
  explicit Screen(ScreenSettings settings) : settings_(std::move(settings)) {}
  bool readEvents(engine::Runtime& rt);
  void apply(const Command& c, engine::Runtime& rt);
  void switchFullscreen(bool on);
  void pace();  // after a frame is shown

  ScreenSettings settings_;
  std::unique_ptr<engine::render::GlContext> context_;
  std::unique_ptr<engine::render::Renderer> renderer_;
  engine::DrawList list_;
  bool nameTags_ = true;  // N toggles the racers' names over their marbles
  bool fullscreen_ = false;
  bool director_ = false;               // races start with the director's view
  std::unique_ptr<Gamepads> gamepads_;  // null: headless, or SDL has no game controllers
  WindowPresence presence_;
  std::optional<FramePacer> pacer_;  // made at the first frame shown
  std::uint64_t shownTick_ = 0;      // SDL performance counter when the last frame was shown
  bool capNoted_ = false;
  std::unique_ptr<engine::WindowSettings> kept_;  // null: not windowed, or not yet
  void saveSettings(bool withFullscreen);
  std::vector<std::string> failures_;
  std::unique_ptr<TrackPictures> pictures_;
  std::uint64_t lastTick_ = 0;  // SDL performance counter at the previous frame; 0: none yet
};

}  // namespace player
