#pragma once

#include "engine/audio/clip.h"
#include "platform/component.h"

namespace engine::audio {

// On a dynamic body (a marble): a click each time it hits something, louder for a harder hit.
// The sound system reads the impulse of every new touch after each physics step.
class ContactSound : public platform::Component {
 public:
  void sceneStart() override { setFrameEnabled(false); }

  // 0 below minImpulse; else volume x sqrt(impulse / fullImpulse), at most volume.
  float volumeFor(float impulse) const;
  // The clip for a hit: with the click, a lighter one for a touch and a knock for a hard hit,
  // so that a race's hits are not all one sound; any other clip as it is.
  Clip clipFor(float impulse) const;

  Clip clip = Clip::Click;
  float volume = 1;
  float minImpulse = 0.4f;  // rolling and resting touches press less than this (1 kg marbles)
  float fullImpulse = 4;    // a hit this hard or harder sounds at full volume
};

}  // namespace engine::audio
