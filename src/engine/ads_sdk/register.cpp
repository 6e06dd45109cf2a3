/*
 * Binds the fields of the two ad components, and the tapBanners operation, to the names scene
 * files use, so changing a string here breaks the scenes that contain it.
 */
#include "engine/ads_sdk/register.h"

#include "engine/ads_sdk/network_component.h"

namespace engine {

void registerAdsSdkComponents(platform::Registry& registry) {
  using ads_sdk::SimulatedAdNetwork;
  using ads_sdk::SimulatedAdOutcome;
  // Not every field matters to every kind: the reward fields are read for rewarded ads,
  // presentFails and presentError for app-open ads, and error only where a load fails.
  platform::Registrar<SimulatedAdOutcome>(registry, "SimulatedAdOutcome")
      .choice("kind", &SimulatedAdOutcome::kind, {"Interstitial", "Rewarded", "Banner", "AppOpen"})
      .field("placement", &SimulatedAdOutcome::placement)
      .field("fill", &SimulatedAdOutcome::fill)
      .field("error", &SimulatedAdOutcome::error)
      .field("mediationAdapter", &SimulatedAdOutcome::mediationAdapter)
      .field("rewardType", &SimulatedAdOutcome::rewardType)
      .field("rewardAmount", &SimulatedAdOutcome::rewardAmount)
      .field("presentFails", &SimulatedAdOutcome::presentFails)
      .field("presentError", &SimulatedAdOutcome::presentError)
      .field("loadDelay", &SimulatedAdOutcome::loadDelay);
  // SimulatedAdNetwork::load() copies these settings into the network's config, so a later change
  // to a field does not reach a network that is already running.
  platform::Registrar<SimulatedAdNetwork>(registry, "SimulatedAdNetwork")
      .field("initDelay", &SimulatedAdNetwork::initDelay)
      .field("loadDelay", &SimulatedAdNetwork::loadDelay)
      .field("showDelay", &SimulatedAdNetwork::showDelay)
      .field("viewSeconds", &SimulatedAdNetwork::viewSeconds)
      .field("adapters", &SimulatedAdNetwork::adapters)
      .field("outcomes", &SimulatedAdNetwork::outcomes)
      .field("waitForCallbacks", &SimulatedAdNetwork::waitForCallbacks)
      .field("workers", &SimulatedAdNetwork::workers)
      .field("screenWidth", &SimulatedAdNetwork::screenWidth)
      .field("playerCloses", &SimulatedAdNetwork::playerCloses)
      .op("tapBanners", &SimulatedAdNetwork::tapBanners);
}

}  // namespace engine
