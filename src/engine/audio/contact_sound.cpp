/*
 * Turns the impulse of one touch into a loudness and a clip, both scaled by fullImpulse.
 */
#include "engine/audio/contact_sound.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

float ContactSound::volumeFor(float impulse) const {
  if (!std::isfinite(impulse) || !(impulse >= minImpulse) || !(impulse > 0)) return 0;
  const float full = fullImpulse > 0 ? fullImpulse : 1.0f;
  return std::clamp(volume, 0.0f, 1.0f) *
         std::sqrt(std::min(impulse / full, 1.0f));  // loudness grows slower than force
}

Clip ContactSound::clipFor(float impulse) const {
  if (clip != Clip::Click) return clip;
  const float full = fullImpulse > 0 ? fullImpulse : 1.0f;
  // With fullImpulse at 4, an impulse of 1 gives ClickHigh, 2 gives Click and 3 gives Knock.
  if (impulse < 0.4f * full) return Clip::ClickHigh;
  return impulse < 0.6f * full ? Clip::Click : Clip::Knock;
}

}  // namespace engine::audio
