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

// Codes are a few letters: compared in place rather than by a call to the library's compare,
// and most are three, compared with no loop and no branch.
constexpr bool sameCode(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n == 3) return ((a[0] ^ b[0]) | (a[1] ^ b[1]) | (a[2] ^ b[2])) == 0;
  for (std::size_t i = 0; i < n; ++i)
    if (a[i] != b[i]) return false;
  return true;
}

// Position of code in the roster by exact, case-sensitive comparison; -1 when it is no racer code.
constexpr int rosterIndex(std::string_view code) {
  for (std::size_t i = 0; i < kRoster.size(); ++i)
    if (sameCode(kRoster[i], code)) return static_cast<int>(i);
  return -1;
}

constexpr bool isRacerCode(std::string_view code) { return rosterIndex(code) >= 0; }

}  // namespace marbles
