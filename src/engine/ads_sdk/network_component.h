#pragma once

// Scene components that set up the simulated ad network. SimulatedAdNetwork creates the
// network when it loads, installs it as the platform's ads SDK, shows its ads over the scene
// (AdOverlay), moves its clock on by the real frame time on every frame, and shuts it down
// (joining its workers) with its object.
// SimulatedAdOutcome describes what the network does for one ad kind and placement; the
// network lists them in `outcomes`.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads_sdk/ad_overlay.h"
#include "engine/ads_sdk/simulated_network.h"
#include "platform/component.h"
#include "platform/object.h"

namespace engine {
class Runtime;
}

namespace engine::ads_sdk {

class SimulatedAdOutcome : public platform::Component {
 public:
  AdKind kind = AdKind::Interstitial;
  std::string placement;  // empty: every placement of the kind
  bool fill = true;
  std::string error = "No fill.";
  std::string mediationAdapter;
  std::string rewardType = "coins";
  float rewardAmount = 10;
  bool presentFails = false;
  std::string presentError = "The ad could not be presented.";
  float loadDelay = -1;  // seconds; negative: the network's

  OutcomeRule rule() const;
};

class SimulatedAdNetwork : public platform::Component {
 public:
  ~SimulatedAdNetwork() override;

  float initDelay = 0.5f;
  float loadDelay = 1.0f;
  float showDelay = 0.1f;
  float viewSeconds = 2.0f;
  // The initialization status map, in order: "ClassName=Ready" or "ClassName=NotReady".
  std::vector<std::string> adapters;
  std::vector<platform::ComponentRef<SimulatedAdOutcome>> outcomes;
  bool waitForCallbacks = true;  // Delivery::Wait (reproducible) or Delivery::Async
  std::int32_t workers = 2;
  std::int32_t screenWidth = 360;
  // Full-screen ads wait for the player's close when their time is up; always so where a
  // player is at the screen (a window), never otherwise unless set.
  bool playerCloses = false;

  void load() override;
  void frame() override;
  void destruction() override;

  void tapBanners();  // the user taps the visible banners (scene-bound)
  SimulatedNetwork* network() { return network_.get(); }

 private:
  void stop();
  std::unique_ptr<SimulatedNetwork> network_;
  std::unique_ptr<AdOverlay> overlay_;
  Runtime* overlayHost_ = nullptr;  // where the overlay is shown
  int overlayNumber_ = 0;
};

}  // namespace engine::ads_sdk
