#pragma once

// Scene records of an adapter's placement settings. Placement ids are scene data only.

#include <string>

#include "platform/registry.h"

namespace marbles {

// One platform's placement set.
struct Placements {
  bool LoadInterstitial = true;
  std::string Interstitial;
  bool LoadRewarded = true;
  std::string Rewarded;
  bool LoadBanner = true;
  std::string Banner;
};

// One further ad kind (app-open ads).
struct CustomPlacement {
  bool Load = false;
  std::string PlacementId;
};

const platform::RecordType& placementsRecord();
const platform::RecordType& customPlacementRecord();

}  // namespace marbles
