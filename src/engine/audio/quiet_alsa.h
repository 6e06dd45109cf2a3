#pragma once

namespace engine::audio {

// While it lives, ALSA keeps its error messages to itself (where the process can load ALSA at
// all). SDL tries ALSA's devices when it opens audio; on a machine without a sound card ALSA
// would print a screenful to stderr for what the mixer reports in one info line.
class QuietAlsa {
 public:
  QuietAlsa();
  ~QuietAlsa();
  QuietAlsa(const QuietAlsa&) = delete;
  QuietAlsa& operator=(const QuietAlsa&) = delete;

 private:
  [[maybe_unused]] void* library_ = nullptr;  // unused where there is no ALSA
};

}  // namespace engine::audio
