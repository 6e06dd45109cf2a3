#pragma once

// The simulated network's ads as a player meets them, drawn over the scene: a full-screen ad
// covers the window for its time, naming its kind and placement, with a countdown and then,
// where the player closes it, a close button; a visible banner sits at its edge in the size it
// was made for, and a tap on it is a tap on the banner.

#include <cstdint>

#include "engine/ads_sdk/simulated_network.h"
#include "engine/ui/overlay.h"

namespace engine::ads_sdk {

class AdOverlay final : public ui::Overlay {
 public:
  explicit AdOverlay(SimulatedNetwork& network) : network_(network) {}

  std::vector<ui::OverlayElement> elements(float width, float height) const override;
  void press(int action) override;
  bool coversScreen() const override;

  // Banners are sized in dp for a portrait screen of the network's screenWidth: the window's
  // shorter side is that width, so a landscape window shows the banner centred at its edge.
  static ui::Rect bannerRect(const ShownBanner& banner, int screenWidthDp, float width, float height);

 private:
  SimulatedNetwork& network_;
};

}  // namespace engine::ads_sdk
