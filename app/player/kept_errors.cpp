/*
 * Keeps the first errors logged and counts the rest, under one mutex for writers and reader.
 */
#include "kept_errors.h"

namespace player {

void KeptErrors::onLog(platform::LogLevel level, std::string_view text) {
  if (level != platform::LogLevel::Error) return;
  const std::lock_guard<std::mutex> lock(mutex_);
  if (first_.size() < kShown) first_.emplace_back(text);
  ++count_;
}

std::string KeptErrors::text() const {
  const std::lock_guard<std::mutex> lock(mutex_);
  std::string out;
  for (const std::string& e : first_) out += e + "\n";
  // Ten errors give eight lines, then "(and 2 more on stderr)".
  if (count_ > first_.size()) out += "(and " + std::to_string(count_ - first_.size()) + " more on stderr)\n";
  return out;
}

}  // namespace player
