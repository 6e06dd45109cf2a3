#pragma once

#include <cstdint>

#include "engine/audio/clip.h"
#include "engine/runtime/button.h"
#include "platform/component.h"

namespace engine::audio {

// What starts a Sound besides its play operation.
enum class SoundStart : int { Call, Entry, Active, Press };

// A clip that its object plays: when a collider enters the object's trigger, when the object
// becomes active (also when its scene starts with it active), when the Button on the object
// is pressed, or when its play operation is called. It plays count times, period seconds of
// game time apart; the repeats stop when the object becomes inactive.
class Sound : public platform::Component, public PressListener {
 public:
  void sceneStart() override;
  void frame() override;
  void activated() override;
  void deactivated() override;
  void triggerEnter(platform::Object entrant) override;
  void pressed() override;
  void play();

  Clip clip = Clip::Click;
  SoundStart on = SoundStart::Call;
  float volume = 1;
  std::int32_t count = 1;  // at least once
  float period = 0.25f;

 private:
  void playOnce();
  std::int32_t left_ = 0;  // plays still to come
  float waited_ = 0;       // game seconds since the last one
};

}  // namespace engine::audio
