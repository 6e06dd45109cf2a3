#pragma once

#include <array>
#include <string>

namespace engine::audio {

// The sounds our code makes at start-up. Scene files name them by kClipNames.
enum class Clip : int { Click, Chime, Pop, Button, Beep, BeepLong, ClickHigh, Knock, Rumble, Fanfare, Flourish, Music };

inline constexpr int kClipCount = 12;
inline const std::array<std::string, kClipCount> kClipNames = {"click",  "chime",    "pop",       "button",
                                                               "beep",   "beepLong", "clickHigh", "knock",
                                                               "rumble", "fanfare",  "flourish",  "music"};

inline const std::string& clipName(Clip c) { return kClipNames[static_cast<std::size_t>(c)]; }

}  // namespace engine::audio
