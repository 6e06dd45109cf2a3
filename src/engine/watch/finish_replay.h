#pragma once

// The instant replay of a race's finish and the photo of a close one. While pictures are drawn
// (the player makes this only with a screen; a test may too) the racers' poses after every
// physics step of the last few seconds are kept. Once the winner has finished, the replay shows
// the seconds before the first finish, and the second's if it came close behind, again at a
// quarter of the speed from a camera beside the finish line, then the live view again. When
// the first two finish within a tenth of a second, a photo of the moment the winner crossed,
// taken from the side in the plane of the line, shows for a few seconds or until tapped.
//
// Nothing here changes the scene or the saved state: the race goes on beneath a replay exactly
// as it would without one, and only the pictures show something else (the runtime's picture
// hook). Its control and its photo are an overlay of the screen. One at a time; the window's
// key reaches it through current().

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/picture_hook.h"
#include "engine/runtime/runtime.h"
#include "engine/watch/finish_cameras.h"
#include "engine/watch/pose_recording.h"
#include "engine/watch/race_watch.h"
#include "engine/watch/replay_overlay.h"

namespace engine::watch {

// Seconds of game time.
struct ReplayTiming {
  double lead = 3.0;                        // shown before the first finish
  double tail = 0.75;                       // and after the last finish shown
  double closeGap = 0.5;                    // a second finisher this close behind is shown too
  double photoGap = 0.1;                    // this close, the finish gets a photo
  double speed = 0.25;                      // of the game's time
  double photoSeconds = 8.0;                // the photo shows this long unless tapped away
  int photoWidth = 640, photoHeight = 360;  // pixels
};

class FinishReplay final : public FrameObserver, public PictureHook {
 public:
  FinishReplay(Runtime& runtime, const RaceWatch& watch, ReplayTiming timing = {});
  ~FinishReplay() override;
  FinishReplay(const FinishReplay&) = delete;
  FinishReplay& operator=(const FinishReplay&) = delete;

  static FinishReplay* current() { return live_; }

  bool available() const { return firstStep_ != kNone; }  // the winner finished: there is a finish to show
  bool playing() const { return playing_; }
  void play();    // from the start; nothing before the winner's finish
  void stop();    // the live view again
  void toggle();  // play, or stop the replay playing: the control and the key
  // The steps a replay shows, since the scene's load; to() may still grow while the race runs.
  double from() const;
  double to() const;
  double shown() const { return at_; }            // where the replay playing is, in steps since the load
  double speed() const { return timing_.speed; }  // of the game's time

  bool photoShown() const { return photoFinish_ && photoLeft_ > 0; }
  void dismissPhoto() { photoLeft_ = 0; }
  const std::string& photoCaption() const { return caption_; }  // "Photo finish: swi by 0.05 s"
  const PoseRecording& recording() const { return recording_; }

 private:
  static constexpr std::uint64_t kNone = UINT64_MAX;
  static inline FinishReplay* live_ = nullptr;

  void sceneLoaded() override;
  void afterStep() override;
  void beforeCommit() override;
  void bodyPose(platform::ObjectId id, physics::Pose& pose) override;
  void filled(DrawList& list) override;

  void record();
  void noticeFinishes();
  void noticeWinner(std::size_t racer);
  void noticeRunnerUp(std::size_t racer);
  int racerOf(platform::ObjectId id) const;  // index among the racers, -1: none
  std::uint64_t steps(double seconds) const;
  void takePhoto(platform::Colour background);
  Sight sight() const;

  Runtime& runtime_;
  const RaceWatch& watch_;
  ReplayTiming timing_;
  ReplayOverlay overlay_;
  int overlayNumber_ = 0;
  PoseRecording recording_;
  std::vector<platform::ObjectId> racers_;  // as the race order's racers
  // Each racer's look and name as loaded: a racer gone from the scene since (off the end of the
  // track, say) is still drawn where it was.
  std::vector<std::shared_ptr<const scene::Visual>> looks_;
  std::vector<std::string> names_;
  std::vector<bool> drawn_;  // by the scene's walk, in the list being filled
  void addGone(DrawList& list, bool tags);
  std::vector<physics::Pose> now_;     // the step's poses, kept to reuse its memory
  std::uint64_t step_ = 0;             // physics steps since the load
  std::uint64_t recordUntil_ = kNone;  // no step after this is needed
  int finishes_ = 0;                   // of the order's, seen so far
  std::uint64_t firstStep_ = kNone, secondStep_ = kNone;
  std::size_t first_ = 0, second_ = 0;  // their racers
  bool close_ = false, photoFinish_ = false;
  FinishLine line_{};
  platform::Vec3 stand_{};  // the replay's camera
  bool playing_ = false;
  double at_ = 0;
  // The photo: made at the first picture after the close finish, from the poses of its step.
  std::shared_ptr<const Snapshot> photo_;
  CameraView photoCamera_;
  double photoLeft_ = 0;
  std::string caption_;
  enum class Drawing { Live, Photo } drawing_ = Drawing::Live;
};

}  // namespace engine::watch
