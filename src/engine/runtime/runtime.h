#pragma once

// The engine's runtime: scene graph, component steps, the frame loop, scene loading, clocks,
// random source, log and link opener. Installs itself as the platform host while it lives.
//
// Frame k, in this order:
//  1. a scene load requested during frame k-1 happens (destruction steps of the old scene's
//     objects except survivors; the new objects; load steps, then scene-start steps, in
//     scene-file order);
//  2. fixed physics steps (1/60 s) for the accumulated scaled time, each followed by its
//     trigger entries, one at a time;
//  3. input: controls pressed for this frame run their bound calls in order;
//  4. repeating invocations that are due;
//  5. frame hooks, then per-frame steps of every enabled component on an active object;
//  6. deferred destructions;
//  7. the store commits the frame's writes.
// Frame observers (engine services beside the game, such as sound) run after a scene load's
// steps, after every fixed physics step and its entries, and after step 6, just before the
// commit.
//
// When an object becomes active in the hierarchy (at scene load, at creation, or by a real
// change of an active flag) each of its components runs load() if it never did, then
// activated(); scene start runs once, before the component's first per-frame step. Becoming
// inactive runs deactivated(). Writing an active flag to its current value does nothing.
// Destroy marks the object and its descendants at once (no further steps, gone from finds and
// from physics); destruction() runs and every handle reads absent after step 6.
// A step that throws platform::SceneFault or std::exception ends there; one error is logged
// naming the component's class, its object's path and the field.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/runtime/clear_view.h"
#include "engine/runtime/draw_list.h"
#include "engine/runtime/picture_hook.h"
#include "engine/scene/scene_error.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "engine/ui/screen.h"
#include "platform/host.h"
#include "platform/registry.h"

namespace engine {

using LogSink = std::function<void(platform::LogLevel, std::string_view)>;
using LinkOpener = std::function<bool(std::string_view url)>;
// The scene of the track that a seed names (JSON text), accepted as fair; empty and why in
// `error` when it cannot be made; none while it is still being made (asked again later).
using SeedTrackMaker = std::function<std::optional<std::string>(std::uint64_t seed, std::string& error)>;
enum class SeedTrackState { Added, Making, Failed };
// The image name (for an Image's texture) of a picture of a scene, made by the host; "" for none.
using PictureFinder = std::function<std::string(std::string_view scene)>;

struct RuntimeOptions {
  std::filesystem::path scenesDir;           // catalogue of scene files NAME.json; empty: none
  double frameSeconds = 1.0 / 60;            // fixed real duration of a headless frame
  std::uint64_t seed = 0;                    // seeds each scene load's draws and each body's start jitter
  std::unique_ptr<Store> store;              // null: an in-memory store
  LogSink log;                               // null: stderr as "[info] TEXT"
  LinkOpener linkOpener;                     // null: log the link only (headless)
  SeedTrackMaker seedTracks;                 // null: no tracks from a seed to choose
  PictureFinder pictures;                    // null: no pictures of scenes
  bool debugDraw = false;                    // a developer's view: colliders drawn, the frame rate shown
  platform::Registry* registry = nullptr;    // null: Registry::global()
  int maxPhysicsStepsPerFrame = 8;           // a slow frame cannot spiral
  bool autoplay = false;                     // controls marked AutoPress press themselves
  std::string autoplayRoute = "tournament";  // and of those marked for a route, only this route's
  bool interactive = false;                  // a player at a window (see Runtime::interactive)
  physics::Tuning physics;                   // Bullet settings; the defaults are the game's
};

// An engine service that follows the frames without being a component: it sees the physics
// world after every fixed step (with that step's entries run) and the frame's end before the
// store commits, so writes it makes there land in the same commit.
class FrameObserver {
 public:
  virtual ~FrameObserver() = default;
  virtual void sceneLoaded() {}  // a scene was built and its load and scene-start steps ran
  virtual void afterStep() {}
  virtual void beforeCommit() {}
};

class Runtime final : public platform::Host {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime() override;
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // ----- scene catalogue and loading -----
  void addScene(std::string name, std::string json);  // a scene from text (tests)
  // A scene made by make when it is first read; what make throws is logged as the scene's error.
  void addScene(std::string name, std::function<std::string()> make);
  std::vector<std::string> sceneNames() const;
  // Checks a scene of the catalogue without loading it; errors and unset-reference warnings.
  SceneErrors check(std::string_view name) const;
  // Loads a scene at once, before the next frame. False (and the errors logged) when it fails.
  bool start(std::string_view name);

  // ----- frames -----
  void frame();
  void frames(int n);
  // One frame of the given real duration in seconds (a windowed host's measured frame time);
  // later frame() calls keep it.
  void timedFrame(double realSeconds);
  std::uint64_t frameCount() const;
  // The host holds the game still (its window minimised or out of focus): frames go on, but no
  // scaled time passes and physics does not step. The game's own time scale is left as it set
  // it (and may set it meanwhile), so the game resumes as it was when the hold ends.
  void holdTime(bool held);
  bool timeHeld() const;
  bool autoplay() const;                     // RuntimeOptions::autoplay
  const std::string& autoplayRoute() const;  // RuntimeOptions::autoplayRoute
  std::uint64_t stepClock() const override;  // physics steps since launch
  // The clock inputs keep, so that they land after the same step however long frames are: the
  // steps, a running frame counting as one step on before its physics runs.
  std::uint64_t inputClock() const;
  // An input is due after step `step`: the next frame takes no step past it, leaving its time
  // to the frame after.
  void holdStepsAt(std::uint64_t step) override;
  void press(std::string_view controlName);  // the control object NAME, at the next frame's input step
  // Runs the trigger steps of trigger's components for entrant at once, as a physics entry
  // would, with scene faults contained and logged (tests).
  void dispatchEntry(platform::Object trigger, platform::Object entrant);
  // Runs a registered operation of c at once, with scene faults contained and logged; false
  // when c's class has no such operation (tests, controls).
  bool invoke(platform::Component& c, std::string_view operation, const std::string& argument = {});

  // ----- user interface: window pixels, origin at the top left, y down -----
  // The window the user interface is laid out for (headless: a virtual one, 1280x720 unless set).
  void setWindowSize(int width, int height);
  int windowWidth() const;
  int windowHeight() const;
  // Pointer and key events from a window host, or scripted. Each is resolved at once against
  // the screen as the last frame left it; a control it presses is pressed at the next frame's
  // input step, exactly as press() presses one by name.
  void pointer(const ui::PointerEvent& event);
  void key(const ui::KeyEvent& event);
  void tap(float x, float y);  // down, up and leave at one point, on a pointer of its own
  static constexpr int kTapPointer = -1;
  // The visible elements in draw order with their window rectangles and their hover, pressed
  // and focus state: what the renderer draws and what taps reach.
  ui::Screen screen() const;
  // Esc was pressed where no back control was in reach and a canvas lets it quit; the host
  // ends the run after the frame.
  bool quitRequested() const;
  // Shows an overlay over every canvas until it is removed; returns its number. The overlay
  // must outlive its place here. Main thread.
  int addOverlay(ui::Overlay& overlay);
  void removeOverlay(int number);
  // A player at the screen can tap it: what waits for a player (an ad's close) waits there,
  // where a run without one goes on by itself.
  bool interactive() const;
  bool opensLinks() const;       // a link opener was given: a link control does what it says
  bool debugDraw() const;        // RuntimeOptions::debugDraw
  bool makesSeedTracks() const;  // a seed's track can be made here
  // Adds the scene of seed's track to the catalogue under name once it is made; Making until
  // then (ask again at a later frame); Failed, the reason logged, when it cannot be made.
  SeedTrackState addSeedTrack(std::uint64_t seed, const std::string& name);
  std::string picture(std::string_view scene) const;  // RuntimeOptions::pictures; "" for none

  // The scene a load asked for during this frame ("" when none), and that load done now rather
  // than at the next frame's start (benchmarks).
  std::string pendingScene() const;
  void loadPending();
  // The first object at this slash path from the roots, active or not; destroyed ones skipped.
  platform::Object findPath(std::string_view path) const;
  // c's per-frame step is on the list the frames walk (tests).
  bool onFrameList(const platform::Component& c) const;

  // ----- building scenes in code (tests, benchmarks) -----
  platform::Object create(std::string_view name, platform::Object parent = {});
  void addBody(platform::Object o, const physics::Body& body);
  void setVisual(platform::Object o, const scene::Visual& visual);

  // ----- pictures -----
  // What the last frame shows in 3D: every active object's visual (or solid colliders where it
  // has none), except the user interface's elements on or under a canvas, and the active
  // camera; with debugDraw also every collider and trigger. Reads the scene only; call after a
  // frame.
  void fillDrawList(DrawList& out, bool debugDraw = false) const;
  // What changes the pictures beside the scene (null: nothing); it must outlive its place here.
  void setPictureHook(PictureHook* hook);
  // A service that shows the picture from elsewhere than the active camera (a director's shot)
  // changes the camera's view as each picture is made; null: the camera's own view.
  using ViewDirector = std::function<void(CameraView& view)>;
  void setViewDirector(ViewDirector director);
  // The objects that block the view's sight: those drawn opaque (glass and the undrawn do not).
  physics::PhysicsWorld::Blocks sightBlocks() const;
  // The racer (or any point) the view watches besides the rig it hangs under: the drawn view
  // keeps it in sight where it can and leans towards it. Set again every frame by whatever
  // chooses it (the race watch); none until set, and none after a scene load.
  void setViewFocus(std::optional<platform::Vec3> point);
  physics::PhysicsWorld& physics();
  Store& saveStore();
  platform::Registry& registry();
  // The floor centrelines of every ramp and chute on a live object, in scene order and world
  // space: the track the racers run along, for services that follow a race.
  std::vector<physics::TrackLine> trackLines() const;
  // Every live object with a dynamic body, in scene order (the racers of a track).
  std::vector<platform::Object> dynamicObjects() const;
  // The first component of a registered class on a live object, in scene order; null if none.
  platform::Component* findComponent(std::string_view className) const;
  // What an object looks like; null when it has no visual (or is gone).
  std::shared_ptr<const scene::Visual> visual(platform::Object o) const;
  // Moves an element of the user interface (a chart's bar): its layout, on any canvas shape.
  void setLayout(platform::Object o, const ui::Layout& layout);
  // The trigger entries of the latest physics step, in the order they ran (for observers'
  // afterStep; entries whose objects are gone or inactive ran no step).
  const std::vector<physics::TriggerEntry>& stepEntries() const;
  // An observer stays until removed; remove it before it goes.
  void addObserver(FrameObserver& observer);
  void removeObserver(FrameObserver& observer);

  // The runtime that runs c's steps (null: c is on no runtime's object). Engine components ask
  // it for what the platform's host does not offer.
  static Runtime* of(const platform::Component& c);

  // ----- platform::Host -----
  float deltaTime() const override;
  float timeScale() const override;
  void setTimeScale(float scale) override;
  double realtimeSinceLaunch() const override;
  double realDeltaTime() const override;
  int randomRange(int low, int high) override;
  void loadScene(std::string_view name) override;
  std::string activeSceneName() const override;
  bool sceneHolds(std::string_view name, std::string_view componentClass) const override;
  bool hasScene(std::string_view name) const override;
  platform::Object findByName(std::string_view name) const override;
  platform::Object findByTag(std::string_view tag) const override;
  platform::Object createObject(std::string_view name) override;
  platform::SceneObject* resolve(platform::ObjectId id) const override;
  void log(platform::LogLevel level, std::string_view text) override;
  void openLink(std::string_view url) override;
  bool onMainThread() const override;
  void addFrameHook(std::function<void()> hook) override;

  struct Impl;
  Impl& impl() { return *impl_; }  // engine internals only

 private:
  // Where the view of `camera`, standing at `at` and looking at `subject`, is drawn from.
  DrawnView clearView(platform::ObjectId camera, const physics::Pose& at, platform::Vec3 subject) const;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
