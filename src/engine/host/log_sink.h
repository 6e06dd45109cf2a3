#pragma once

#include <string_view>

#include "platform/host.h"

namespace engine {

// "info", "warning" or "error".
std::string_view levelName(platform::LogLevel level);
// Writes "[level] TEXT" and a newline to stderr as one write, so lines of threads never interleave.
void writeStderrLine(platform::LogLevel level, std::string_view text);

}  // namespace engine
