#include "engine/host/log_sink.h"

#include <cstdio>
#include <string>

namespace engine {

std::string_view levelName(platform::LogLevel level) {
  switch (level) {
    case platform::LogLevel::Info: return "info";
    case platform::LogLevel::Warning: return "warning";
    case platform::LogLevel::Error: return "error";
  }
  return "info";
}

void writeStderrLine(platform::LogLevel level, std::string_view text) {
  std::string line = "[";
  line += levelName(level);
  line += "] ";
  line += text;
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace engine
