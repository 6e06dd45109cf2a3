#pragma once

#include <cstddef>
#include <vector>

#include "engine/audio/clip.h"

namespace engine::audio {

// The clip as mono samples in [-1, 1] at sampleRate: the same samples on every call, starting
// and ending at rest, with headroom below full scale.
std::vector<float> synthesise(Clip clip, int sampleRate);
// How many samples synthesise makes, without making them.
std::size_t clipLength(Clip clip, int sampleRate);

}  // namespace engine::audio
