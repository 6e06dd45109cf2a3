#pragma once

// Waits for other threads, bounded by wall-clock time, never by a count of loops or frames: a
// loaded machine, or one CPU shared by the whole suite, may give those threads little CPU for
// seconds while the waiting thread counts far past any bound.

#include <chrono>

namespace testsupport {

// Long enough for any thread that is not stuck; only a failing test waits that long.
inline constexpr std::chrono::seconds kPatience{60};

// Runs step until done() holds or the deadline passes; whether done() came true.
template <class Done, class Step>
bool pumpUntil(Done done, Step step, std::chrono::steady_clock::duration limit = kPatience) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    step();
  }
  return true;
}

}  // namespace testsupport
