#pragma once

#include <vector>

#include "engine/audio/clip.h"

namespace engine::audio {

// The clip as mono samples in [-1, 1] at sampleRate: the same samples on every call, starting
// and ending at rest, with headroom below full scale.
std::vector<float> synthesise(Clip clip, int sampleRate);

}  // namespace engine::audio
