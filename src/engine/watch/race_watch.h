#pragma once

// Follows every race beside a runtime, without touching the game: which objects race (those
// with a dynamic body when a scene with a track loads), where each is along the track, who
// finished in what order and when, and the player's pick. Finishers come from the game's
// finish slots as they fill during the race; past the last slot, from the entries into the
// trigger that the first finisher entered as its slot filled. One at a time; components reach
// it through current().
//
// The race clock starts as the gate opens: in the frame in which the game's start key (an int
// of the saved state) turns from 0 to another value. A scene without that key starts when the
// racers leave: once a racer is half a unit from where it last stood still, the start is the
// last frame at which every racer stood still. Either way a wait before the start never
// counts, and jostling in the pen starts nothing. Picks close at the start.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/watch/camera_button.h"
#include "engine/watch/director_camera.h"
#include "engine/watch/follow_camera.h"
#include "engine/watch/predictions.h"
#include "engine/watch/race_order.h"
#include "engine/watch/track_path.h"

namespace engine::watch {

// How a race is watched: the leader camera (the game's own), the director, or following a racer.
enum class CameraMode { Leader, Director, Follow };

struct WatchOptions {
  std::vector<std::string> finishSlotKeys;  // the game's finish slots, first place first
  std::string startKey;                     // the game's start: nonzero once the gate opened; "" none
  std::uint64_t seed = 0;                   // the run's seed: autoplay picks from a stream of its own
  bool autoplayPicks = false;               // pick for the player at every race's load
  FollowOptions follow;                     // the leader camera's follower, for following a racer
  // The camera every race starts with; none: the kept setting's (kRaceCameraKey).
  std::optional<CameraMode> startCamera;
};

class RaceWatch final : public FrameObserver {
 public:
  RaceWatch(Runtime& runtime, WatchOptions options);
  ~RaceWatch() override;
  RaceWatch(const RaceWatch&) = delete;
  RaceWatch& operator=(const RaceWatch&) = delete;

  static RaceWatch* current() { return live_; }  // asked by every watching step, every frame

  bool racing() const { return racing_; }    // the scene has a track and racers on it
  bool started() const { return started_; }  // the race clock runs
  double raceTime() const;                   // seconds of game time since the start; 0 before
  int races() const { return races_; }       // races loaded so far
  const RaceOrder& order() const { return order_; }
  const TrackPath& path() const { return path_; }
  // "1.cze(31.42s) 2.usa(31.90s) 3.pol ...": the order, finish times for those placed.
  std::string orderLine() const;

  Predictions& predictions() { return predictions_; }
  const Predictions& predictions() const { return predictions_; }
  bool pick(std::string_view code) { return predictions_.pick(code, order_); }

  // Reads every racer's place along the track now (the runtime does it at each frame's end).
  void updateProgress();
  // Starts the race clock if the gate opened this frame: the runtime asks at each frame's end,
  // the pick row as it draws, so the row goes in the frame of the press.
  void noticeGate();

  // Following a racer with the leader camera. Place 1, the leader, is the leader camera itself.
  // False when there is no such place or no camera to follow with.
  bool followPlace(int place);
  bool followNext();    // the racer after the one followed, round to the second place
  void followLeader();  // the leader camera again
  const FollowCamera& camera() const { return follow_; }

  // Each race starts with the leader camera, or the director where it is set to.
  CameraMode cameraMode() const;
  bool direct();  // the director's view from the next picture on; false where nothing races
  // On to the next camera: leader, director, following (the second place) and round again; a
  // way below 0 goes round the other way. False where nothing races.
  bool cycleCamera(int way = 1);
  const DirectorCamera& director() const { return director_; }

 private:
  static inline RaceWatch* live_ = nullptr;
  void sceneLoaded() override;
  void afterStep() override;
  void beforeCommit() override;
  void readFinishSlots();
  void readFinishEntries();
  void watchStart();
  void directFrame();
  bool switchTo(CameraMode mode);
  void focusView();  // tells the runtime which racer the view watches

  Runtime& runtime_;
  WatchOptions options_;
  Predictions predictions_;
  FollowCamera follow_;
  DirectorCamera director_;
  bool directing_ = false;
  float fieldOfView_ = 60;               // the camera's, as the last picture had it
  std::vector<DirectedRacer> directed_;  // the racers in race order, kept to reuse its memory
  CameraButton button_;
  int buttonOverlay_ = 0;  // its overlay's number while it shows; 0: none
  TrackPath path_;
  RaceOrder order_;
  std::vector<platform::Object> racers_;  // as order_'s racers
  // Each racer's object, its segment of the track when last seen, where its progress was last
  // measured, and whether measuring there again would give the same segment back: then a racer
  // standing still keeps its progress unmeasured.
  struct Measured {
    const platform::SceneObject* body = nullptr;  // null: gone
    std::size_t segment = 0;
    platform::Vec3 at{};
    bool settled = false;
  };
  std::vector<Measured> measured_;
  void resolveRacers();               // each racer's object now, or null for one gone
  std::vector<std::string> slots_;    // the finish slots as last read
  std::uint64_t slotsReadAt_ = 0;     // the store's version then
  platform::ObjectId finishTrigger_;  // learnt from the first finisher's entry
  bool racing_ = false;
  int races_ = 0;
  double sceneTime_ = 0;  // physics time since the load
  double startTime_ = 0;  // sceneTime_ at the start
  bool started_ = false;
  std::vector<platform::Vec3> seen_;  // each racer's position at the last frame
  std::vector<platform::Vec3> rest_;  // and where it stood when all last stood still
  double stillAt_ = 0;                // sceneTime_ when all the racers last stood still
  bool gateShut_ = false;             // the start key read 0 since the load: its change is the start
  std::uint64_t gateReadAt_ = 0;      // the store's version when the key was last read
};

}  // namespace engine::watch
