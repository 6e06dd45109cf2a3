#pragma once

#include <string>
#include <string_view>

#include "platform/host.h"

namespace engine {

// "info", "warning" or "error".
std::string_view levelName(platform::LogLevel level);
// text with its control characters and backslashes written as escapes (\n, \r, \t, \\, \xNN),
// so that it fits on one line.
std::string escapeControls(std::string_view text);
// Writes "[level] TEXT" and a newline to stderr as one write, so lines of threads never interleave.
// TEXT is escaped: names and stored strings in it cannot start a line of their own.
void writeStderrLine(platform::LogLevel level, std::string_view text);
// Lines below this level are left out from now on (quiet runs: Warning).
void setStderrLevel(platform::LogLevel lowest);

}  // namespace engine
