#pragma once

// Which of a run's --press found no active control. The engine reports such a press only in its
// log, one line per press in the order they were asked for, so the player's log sink passes
// every line through here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "options.h"
#include "platform/host.h"

namespace player {

class MissedPresses {
 public:
  // Before frame f runs: the presses asked for at f, in their order.
  void beginFrame(std::uint64_t f, std::vector<std::string> controls);
  // Any line of the engine's log, from any thread: only a press line, which the main thread
  // writes during the frame, touches the state.
  void onLog(platform::LogLevel level, std::string_view text);
  const std::vector<Press>& missed() const { return missed_; }

 private:
  std::uint64_t frame_ = 0;
  std::vector<std::string> pending_;  // this frame's presses not yet matched to a line
  std::size_t next_ = 0;
  std::vector<Press> missed_;
};

}  // namespace player
