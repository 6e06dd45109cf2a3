/*
 * Turns a hit's impulse into a playback volume.
 */
#include "engine/audio/contact_sound.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

float ContactSound::volumeFor(float impulse) const {
  // The negated comparison also makes a NaN minImpulse silent.
  if (!std::isfinite(impulse) || !(impulse >= minImpulse) || !(impulse > 0)) return 0;
  const float full = fullImpulse > 0 ? fullImpulse : 1.0f;
  // With the defaults, impulse 1 gives sqrt(1 / 4) = 0.5.
  return std::clamp(volume, 0.0f, 1.0f) *
         std::sqrt(std::min(impulse / full, 1.0f));  // loudness grows slower than force
}

}  // namespace engine::audio
