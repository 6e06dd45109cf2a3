#pragma once

// The game's sound beside a runtime: the mixer, the collision clicks read from the physics
// world after every step, and the saved volume and mute. Sound components reach it through
// current(); with none alive they stay silent. One at a time.

#include <vector>

#include "engine/audio/mixer.h"
#include "engine/runtime/kept_keys.h"
#include "engine/runtime/runtime.h"

namespace engine::audio {

class ContactSound;

struct SoundOptions {
  bool device = false;    // open the audio device; false: silent, with the record only
  bool muted = false;     // for this run, over the saved setting (which it leaves as it is)
  int contactVoices = 4;  // collision clicks sounding at once, at most
  int effectVoices = 8;
  // Collect collision clicks even where none can be heard (no device, muted, volume 0), for
  // the record: the physics world gathers contacts only for someone who uses them.
  bool recordClicks = false;
};

class SoundSystem final : public FrameObserver {
 public:
  SoundSystem(Runtime& runtime, SoundOptions options = {});
  ~SoundSystem() override;
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  static SoundSystem* current();

  void play(Clip clip, float volume);  // a sound other than a collision click, now
  Mixer& mixer() { return mixer_; }
  const Mixer& mixer() const { return mixer_; }
  const std::deque<SoundEvent>& events() const { return mixer_.events(); }
  void drain(double maxSeconds) { mixer_.drain(maxSeconds); }

  // The saved settings. An erase of the whole saved state (the game's erasers) leaves them:
  // the frame that erased writes them back before its commit.
  int volume() const { return volume_; }
  bool savedMute() const { return muted_; }
  void setVolume(int percent);
  void setMuted(bool on);

 private:
  void afterStep() override;
  void beforeCommit() override;
  void applyMaster();  // also tells physics whether clicks are wanted

  struct Hit {
    Clip clip;
    float volume;
  };
  // An object's click; null: none, or the object is inactive or destroyed.
  const ContactSound* soundOf(platform::ObjectId id) const;

  Runtime& runtime_;
  SoundOptions options_;
  Mixer mixer_;
  KeptKeys kept_;             // the saved settings, through every erase
  std::vector<Hit> hits_;     // of this frame's steps
  double lastRumble_ = -1e9;  // real seconds of the last pile-up's rumble
  int volume_ = 100;
  bool muted_ = false;
};

}  // namespace engine::audio
