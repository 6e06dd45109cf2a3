#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace marbles {

// A racer code: at once an object name, a points key, a slot value and a display field name.
// Codes travel as plain strings and are compared whole and case-sensitively.
using RacerCode = std::string_view;

// The sixteen racers in roster order, the order in which every display lists them.
inline constexpr std::array<RacerCode, 16> kRoster = {
    "cze", "usa", "pol", "nem", "belg", "bra", "cro", "ita", "can", "por", "rak", "skv", "gre", "swi", "spa", "swe",
};
inline constexpr std::size_t kRacerCount = kRoster.size();

// Position of code in the roster by exact, case-sensitive comparison; -1 when it is no racer code.
constexpr int rosterIndex(std::string_view code) {
  for (std::size_t i = 0; i < kRoster.size(); ++i)
    if (kRoster[i] == code) return static_cast<int>(i);
  return -1;
}

constexpr bool isRacerCode(std::string_view code) { return rosterIndex(code) >= 0; }

}  // namespace marbles
