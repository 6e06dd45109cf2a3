#pragma once

#include "engine/audio/sound_system.h"

namespace player {

// The run's say over sound: --sound and --mute.
struct SoundFlags {
  bool sound = false;
  bool mute = false;
};

// Windowed runs play sound unless muted; headless runs are silent unless asked for sound, and
// muting wins. A silent run still keeps the sound system (the saved settings, the record),
// without opening a device.
engine::audio::SoundOptions soundOptions(bool headless, SoundFlags flags);

// The run's sound beside its runtime (made before the first scene loads, so that what the
// loading starts is heard; gone before the runtime). A headless run goes faster than real
// time, so at its end what still sounds gets a moment to play out before the device closes.
class RunSound {
 public:
  static constexpr double kHeadlessDrainSeconds = 2;

  RunSound(engine::Runtime& rt, bool headless, SoundFlags flags)
      : headless_(headless), sound_(rt, soundOptions(headless, flags)) {}
  ~RunSound() {
    if (headless_) sound_.drain(kHeadlessDrainSeconds);
  }
  RunSound(const RunSound&) = delete;
  RunSound& operator=(const RunSound&) = delete;

 private:
  bool headless_;
  engine::audio::SoundSystem sound_;
};

}  // namespace player
