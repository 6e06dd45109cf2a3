/*
 * Describes the two placement structs to the registry, field by field. The adapters' registration
 * nests these descriptions as records, so both functions hand out one shared object each.
 */
#include "ads/Placements.h"

namespace marbles {

const platform::RecordType& placementsRecord() {
  // Built on the first call, which C++ makes thread-safe, and kept until the program exits, so
  // callers may hold the reference.
  static const platform::RecordType type = platform::RecordBuilder<Placements>("Placements")
                                               .field("LoadInterstitial", &Placements::LoadInterstitial)
                                               .field("Interstitial", &Placements::Interstitial)
                                               .field("LoadRewarded", &Placements::LoadRewarded)
                                               .field("Rewarded", &Placements::Rewarded)
                                               .field("LoadBanner", &Placements::LoadBanner)
                                               .field("Banner", &Placements::Banner)
                                               .build();
  return type;
}

// Same build-once pattern; the quoted names are separate from the member names, so renaming a
// member leaves them as they are.
const platform::RecordType& customPlacementRecord() {
  static const platform::RecordType type = platform::RecordBuilder<CustomPlacement>("CustomPlacement")
                                               .field("Load", &CustomPlacement::Load)
                                               .field("PlacementId", &CustomPlacement::PlacementId)
                                               .build();
  return type;
}

}  // namespace marbles
