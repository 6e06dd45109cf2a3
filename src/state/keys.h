#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace marbles {

// Saved-state keys. Points live under each racer code (roster.h).
inline constexpr std::string_view kTournamentKey = "t_";  // int: 1 while a tournament runs
inline constexpr std::string_view kTrackKey = "track";    // string: scene name of the last track started
inline constexpr std::string_view kNewsKey = "news";      // int: 1 once the notice was dismissed
inline constexpr std::string_view kStartKey = "start";    // int: 1 once the start control was pressed
// string: the track whose race the finish slots hold, written when the store-reset erase has
// emptied them for it; "" (as in saves made before it existed) tells nothing.
inline constexpr std::string_view kRaceKey = "race";

// Finish slots "x1".."x8": the object that finished 1st..8th; "" marks a free place.
inline constexpr std::array<std::string_view, 8> kFinishSlotKeys = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"};
// Points the first three finish places earn, in place order.
inline constexpr std::array<int, 3> kPlacePoints = {5, 3, 1};
// Standing slots "y1".."y5": the racer ranked 1st..5th by the standings sweep.
inline constexpr std::array<std::string_view, 5> kStandingSlotKeys = {"y1", "y2", "y3", "y4", "y5"};

// place is 1-based.
constexpr std::string_view FinishSlotKey(int place) { return kFinishSlotKeys.at(static_cast<std::size_t>(place - 1)); }
constexpr std::string_view StandingSlotKey(int place) {
  return kStandingSlotKeys.at(static_cast<std::size_t>(place - 1));
}

}  // namespace marbles
