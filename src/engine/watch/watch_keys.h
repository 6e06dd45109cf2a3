#pragma once

// The predictions in the saved state, under keys of their own. Each holds a '/', which no
// scene object's name may hold: the game's keys are literals without one and object names
// (racer codes, entrants of the finish line), so none can ever be one of these; and the prefix
// differs from the sound settings' "engine/sound/".

#include <array>
#include <string_view>

namespace engine::watch {

inline constexpr std::string_view kWatchKeyPrefix = "watch/";
inline constexpr std::string_view kPickKey = "watch/pick";      // string: the racer picked for this race; "" none
inline constexpr std::string_view kPointsKey = "watch/points";  // int: prediction points of the tournament
inline constexpr std::string_view kPicksKey = "watch/picks";    // int: races scored with a pick
inline constexpr std::string_view kRightKey = "watch/right";    // int: of those, picks that won or made the podium

inline constexpr std::array<std::string_view, 4> kWatchKeys = {kPickKey, kPointsKey, kPicksKey, kRightKey};

}  // namespace engine::watch
