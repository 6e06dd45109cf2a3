#include "flow/take_back.h"

#include <cstdint>

#include "state/keys.h"

namespace marbles {

// Emptied slots rather than an erase: an empty slot is a free place to every reader, and the
// engine's kept values take any erase outside a trigger entry for a new tournament.
void takeBackRace(platform::SaveStore& s, const std::string& track) {
  if (track.empty() || s.GetString(kRaceKey) != track) return;
  for (std::size_t k = 0; k < kPlacePoints.size(); ++k) {
    const std::string name = s.GetString(kFinishSlotKeys[k]);
    if (name.empty()) continue;
    const std::int32_t p = s.GetInt(name);
    s.SetInt(name, p > kPlacePoints[k] ? p - kPlacePoints[k] : 0);
  }
  for (std::string_view slot : kFinishSlotKeys)
    if (!s.GetString(slot).empty()) s.SetString(slot, "");
  s.SetString(kRaceKey, "");
  s.SetString(kTrackKey, track);  // what a kill before its load must resume
}

}  // namespace marbles
