/*
 * Scales each frame by one gain shared by its channels; gain_ carries over between calls, so a
 * recovery goes on across buffers.
 */
#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace engine::audio {

Limiter::Limiter(float ceiling, float releaseSeconds, int sampleRate)
    : ceiling_(std::clamp(ceiling, 0.0f, 1.0f) * 32767.0f),
      recovery_(1.0f - std::exp(-1.0f / (std::max(releaseSeconds, 1e-4f) * float(std::max(sampleRate, 1))))) {}

void Limiter::process(std::int16_t* samples, std::size_t frames, int channels) {
  const auto n = std::size_t(std::max(channels, 1));
  for (std::size_t f = 0; f < frames; ++f) {
    std::int16_t* frame = samples + f * n;
    int peak = 0;
    for (std::size_t c = 0; c < n; ++c) peak = std::max(peak, std::abs(int(frame[c])));
    // Recovery comes before the ceiling test, so the gain applied is one that test has passed or
    // lowered: a peak of 32767 under a 0.5 ceiling gets gain 0.5.
    gain_ += (1.0f - gain_) * recovery_;
    if (float(peak) * gain_ > ceiling_) gain_ = ceiling_ / float(peak);
    for (std::size_t c = 0; c < n; ++c) {
      // Towards zero, so that rounding never lifts a sample over the ceiling.
      frame[c] = static_cast<std::int16_t>(std::trunc(float(frame[c]) * gain_));
    }
  }
}

}  // namespace engine::audio
