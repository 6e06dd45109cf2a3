#include "engine/host/log_sink.h"

#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <memory>

namespace engine {

namespace {

spdlog::level::level_enum toSpdlog(platform::LogLevel level) {
  switch (level) {
    case platform::LogLevel::Info: return spdlog::level::info;
    case platform::LogLevel::Warning: return spdlog::level::warn;
    case platform::LogLevel::Error: return spdlog::level::err;
  }
  return spdlog::level::info;
}

// One process-wide logger on stderr; its sink locks, so lines of threads never interleave.
spdlog::logger& stderrLogger() {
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

std::string_view levelName(platform::LogLevel level) {
  const auto name = spdlog::level::to_string_view(toSpdlog(level));
  return {name.data(), name.size()};
}

void writeStderrLine(platform::LogLevel level, std::string_view text) { stderrLogger().log(toSpdlog(level), text); }

}  // namespace engine
