#include "missed_presses.h"

namespace player {

namespace {

// The engine's two lines for a press that found no control: no active object of that name, or
// one (named by its path) without a Button.
bool namesControl(std::string_view text, const std::string& control) {
  if (text == "press: no active object named '" + control + "'") return true;
  const std::string_view tail = " has no Button";
  if (!text.starts_with("press: '") || !text.ends_with(tail)) return false;
  const std::string_view path = text.substr(8, text.size() - 8 - tail.size());
  const std::string quotedName = control + "'";
  return path == quotedName || path.ends_with("/" + quotedName);
}

}  // namespace

void MissedPresses::beginFrame(std::uint64_t f, std::vector<std::string> controls) {
  frame_ = f;
  pending_ = std::move(controls);
  next_ = 0;
}

void MissedPresses::onLog(platform::LogLevel level, std::string_view text) {
  if (level != platform::LogLevel::Error || !text.starts_with("press: ")) return;
  for (std::size_t i = next_; i < pending_.size(); ++i)
    if (namesControl(text, pending_[i])) {
      missed_.push_back({pending_[i], frame_});
      next_ = i + 1;
      return;
    }
}

}  // namespace player
