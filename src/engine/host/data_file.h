#pragma once

// Game data read from files (scenes, images, fonts): regular files only, since a FIFO or a
// device named as one would block the game or never end, and never more than a bound.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

inline constexpr std::size_t kMaxDataFileBytes = std::size_t{64} << 20;

// The whole file; nullopt and why in error ("not a regular file", "No such file or
// directory") when it is not a readable regular file of at most maxBytes.
std::optional<std::string> readDataFile(const std::filesystem::path& file, std::string& error,
                                        std::size_t maxBytes = kMaxDataFileBytes);

}  // namespace engine
