#pragma once

// The errors of a run, kept for a window run's end: a player who started the game from a
// desktop menu has no terminal to read stderr in, so a run that fails shows them in a message
// box too.

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"

namespace player {

class KeptErrors {
 public:
  // Any line of the log, from any thread; only errors are kept.
  void onLog(platform::LogLevel level, std::string_view text);
  // The first kShown errors, one a line, and how many more there were; "" when there were none.
  std::string text() const;

  static constexpr std::size_t kShown = 8;

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> first_;
  std::size_t count_ = 0;
};

}  // namespace player
