#pragma once

// The last step of the mix: a peak limiter that keeps every sample at or below its ceiling,
// however many sounds meet. It turns the gain down at once for a sample that would pass the
// ceiling and lets it recover over a release time, so a pile-up is quieter, never clipped.

#include <cstddef>
#include <cstdint>

namespace engine::audio {

class Limiter {
 public:
  // ceiling: a fraction of full scale (0.89 is -1 dBFS); release: seconds to recover to 1/e.
  Limiter(float ceiling, float releaseSeconds, int sampleRate);

  // Interleaved 16-bit samples of `channels` channels, in place.
  void process(std::int16_t* samples, std::size_t frames, int channels);
  float gain() const { return gain_; }

 private:
  float ceiling_;
  float recovery_;  // per frame, of the way back to 1
  float gain_ = 1;
};

}  // namespace engine::audio
