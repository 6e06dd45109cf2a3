#include "sound_choice.h"

namespace player {

engine::audio::SoundOptions soundOptions(bool headless, SoundFlags flags) {
  engine::audio::SoundOptions o;
  o.device = headless ? flags.sound : !flags.mute;
  o.muted = flags.mute;
  return o;
}

}  // namespace player
