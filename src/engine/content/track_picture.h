#pragma once

#include <string>

#include "platform/component.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace engine::content {

// A tile's picture of a track: the Image on its object shows the picture the host made of
// `scene`, untinted, once there is one (the host draws it between frames when first asked);
// where there is none (no GL), the tile stays plain.
class TrackPicture : public platform::Component {
 public:
  void frame() override;

  std::string scene;
  platform::Colour tint{1, 1, 1, 1};  // over the picture
};

void registerTrackPicture(platform::Registry& registry);

}  // namespace engine::content
