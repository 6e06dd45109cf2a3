/*
 * Turns the run's headless state and sound flags into the sound system's options.
 */
#include "sound_choice.h"

namespace player {

engine::audio::SoundOptions soundOptions(bool headless, SoundFlags flags) {
  engine::audio::SoundOptions o;
  o.device = !flags.mute && (flags.sound || !headless);
  o.muted = flags.mute;
  return o;
}

}  // namespace player
