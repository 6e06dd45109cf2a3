#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace player {

struct Press {
  std::string control;  // object name
  std::uint64_t frame = 1;  // 1 = the first frame
};

struct Options {
  std::string scenesDir;
  std::string scene = "Menu";
  bool headless = true;
  std::uint64_t frames = 600;  // a bounded run when none is asked for
  double dt = 1.0 / 60;
  std::uint64_t seed = 0;
  std::string store;  // empty: the default file in the user's data directory
  bool freshStore = false;
  std::vector<Press> presses;
  bool dumpStore = false;
  bool check = false;
  bool help = false;
  bool autoplay = false;      // --autoplay, or no --frames/--press/--scene/--dump-store given
  bool seedGiven = false;     // --seed given; otherwise autoplay draws one from the clock
};

// Parses argv; on a bad option returns nothing and sets error to a message for the user.
std::optional<Options> parseOptions(const std::vector<std::string>& args, const std::string& defaultScenes,
                                    std::string& error);

const char* usage();

}  // namespace player
