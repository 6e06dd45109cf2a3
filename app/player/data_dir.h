#pragma once

// Where the game's data is read from: one directory laid out as the installed share/marbles/
// (scenes/ now; images, fonts and sounds beside it once the game ships them). The player finds
// it from its own location, so an installed tree can move as a whole, and a build tree finds
// the source tree through a file that is never installed.

#include <filesystem>
#include <string>

namespace player {

inline constexpr const char* kDataEnv = "MARBLES_DATA";
// Beside a built marbles only: one line, the directory that serves as its data.
inline constexpr const char* kBuildTreeMarker = "marbles-data-dir";

struct DataDir {
  std::filesystem::path path;  // empty when none was found
  std::string error;           // then: what was looked at, and how to say where the data is
};

// The first of: `env` (MARBLES_DATA's value; unset or empty skips it, otherwise it must name a
// directory), the executable's directory joined with `fromBin` (the installed layout, e.g.
// ../share/marbles), the directory the build-tree marker beside the executable names.
DataDir findDataDir(const char* env, const std::filesystem::path& executable, const std::filesystem::path& fromBin);

// The running program's own file (/proc/self/exe; else argv0 when it holds a slash; else empty).
std::filesystem::path executablePath(const char* argv0);

}  // namespace player
