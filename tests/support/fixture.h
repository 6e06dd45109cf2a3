#pragma once

// A runtime per test, with the log captured as lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/runtime.h"

namespace testsupport {

struct LogLine {
  platform::LogLevel level;
  std::string text;
};

inline engine::RuntimeOptions captureOptions(std::vector<LogLine>& sink, platform::Registry* registry = nullptr) {
  engine::RuntimeOptions o;
  o.log = [&sink](platform::LogLevel l, std::string_view t) { sink.push_back({l, std::string(t)}); };
  o.registry = registry;
  return o;
}

// Counts the captured lines of a level that contain text.
inline int countLines(const std::vector<LogLine>& lines, platform::LogLevel level, std::string_view text) {
  int n = 0;
  for (const LogLine& l : lines)
    if (l.level == level && l.text.find(text) != std::string::npos) ++n;
  return n;
}

// The log of a test's runtime, captured as lines: a fixture holds it before its runtime, so
// it outlives the runtime that writes to it.
struct CapturedLog {
  std::vector<LogLine> logs;

  // Error lines that contain text.
  int errors(std::string_view text = "") const { return countLines(logs, platform::LogLevel::Error, text); }
  // Every line, for a failure message.
  std::string dumpLogs() const {
    std::string s;
    for (const LogLine& l : logs) s += l.text + "\n";
    return s;
  }
};

}  // namespace testsupport
