#pragma once

#include <vector>

namespace engine::audio {

// A fixed set of voices (mixer channels first .. first + count - 1) for one kind of sound.
// A new sound takes a free voice, the lowest first; when every voice is busy it takes the one
// whose sound started first, which stops that sound. So however many marbles hit at once, no
// more than count of their clicks sound together.
class VoicePool {
 public:
  VoicePool(int first, int count);

  // The voice for a sound of `seconds` from `now` (seconds on any steady clock).
  int take(double now, double seconds);
  int size() const { return int(voices_.size()); }
  int busy(double now) const;  // voices still sounding at now

 private:
  struct Voice {
    double start = 0;
    double end = 0;  // free from then on
    bool used = false;
  };
  int first_;
  std::vector<Voice> voices_;
};

}  // namespace engine::audio
