/*
 * Hands out mixer channels by the times their sounds start and end, with no word from the mixer
 * itself.
 */
#include "engine/audio/voices.h"

#include <algorithm>

namespace engine::audio {

// At least one voice, so that take has one to pick even for a count of 0.
VoicePool::VoicePool(int first, int count) : first_(first), voices_(std::size_t(std::max(count, 1))) {}

int VoicePool::take(double now, double seconds) {
  std::size_t pick = 0;
  bool found = false;
  // A voice is free at the very moment its sound ends.
  for (std::size_t i = 0; i < voices_.size() && !found; ++i)
    if (!voices_[i].used || voices_[i].end <= now) {
      pick = i;
      found = true;
    }
  if (!found)
    for (std::size_t i = 1; i < voices_.size(); ++i)
      if (voices_[i].start < voices_[pick].start) pick = i;
  voices_[pick] = {now, now + std::max(seconds, 0.0), true};
  return first_ + int(pick);
}

int VoicePool::busy(double now) const {
  return int(std::count_if(voices_.begin(), voices_.end(), [now](const Voice& v) { return v.used && v.end > now; }));
}

}  // namespace engine::audio
