/*
 * Writes log lines to stderr through one shared spdlog logger. writeStderrLine escapes control
 * characters first, so one message stays on one line, and setStderrLevel sets the lowest level
 * that gets through.
 */
#include "engine/host/log_sink.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>
#include <string>

namespace engine {

namespace {

spdlog::level::level_enum toSpdlog(platform::LogLevel level) {
  switch (level) {
    case platform::LogLevel::Info: return spdlog::level::info;
    case platform::LogLevel::Warning: return spdlog::level::warn;
    case platform::LogLevel::Error: return spdlog::level::err;
  }
  // Reached only by a value outside the enumerators, which counts as info.
  return spdlog::level::info;
}

// One process-wide logger on stderr; its sink locks, so lines of threads never interleave.
spdlog::logger& stderrLogger() {
  // A static local is built once, on first use, even when threads race to it.
  static const std::shared_ptr<spdlog::logger> logger = [] {
    auto sink = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    auto l = std::make_shared<spdlog::logger>("marbles", sink);
    l->set_pattern("[%l] %v");
    l->set_level(spdlog::level::info);
    l->flush_on(spdlog::level::info);
    return l;
  }();
  return *logger;
}

}  // namespace

// Backslashes are doubled too, so an escaped newline differs from a backslash and n already in the
// text. Byte 0x1b becomes \x1b.
std::string escapeControls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (const char ch : text) {
    // Where char is signed, UTF-8 bytes are negative and would pass for control characters below
    // 0x20.
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\\': out += "\\\\"; break;
      default:
        if (c < 0x20 || c == 0x7f) {
          out += "\\x";
          out += kHex[c >> 4];
          out += kHex[c & 0xf];
        } else {
          out += ch;  // bytes of UTF-8 pass as they are
        }
    }
  }
  return out;
}

std::string_view levelName(platform::LogLevel level) {
  const auto name = spdlog::level::to_string_view(toSpdlog(level));
  return {name.data(), name.size()};
}

void writeStderrLine(platform::LogLevel level, std::string_view text) {
  const std::string line = escapeControls(text);
  // Passed as a plain message, not a format string, so braces print as they are.
  stderrLogger().log(toSpdlog(level), std::string_view(line));
}

void setStderrLevel(platform::LogLevel lowest) { stderrLogger().set_level(toSpdlog(lowest)); }

}  // namespace engine
