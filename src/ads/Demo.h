#pragma once

// A test panel bound to an AdManager: a status light for interstitial readiness (checked
// 1 s after the scene starts, then every second) and buttons for a rewarded ad and a banner.

#include "ads/AdManager.h"
#include "platform/object.h"
#include "platform/ui.h"

namespace marbles {

class Demo : public platform::Component {
 public:
  platform::ComponentRef<marbles::AdManager> AdManager;
  platform::ComponentRef<platform::Image> StatusInterstitial;

  void sceneStart() override;

  void UpdateStatus();
  void ShowInterstitial();  // the panel offers no interstitial: does nothing
  void ShowRewarded();
  void ShowBanner();
};

}  // namespace marbles
