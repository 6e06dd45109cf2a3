#pragma once

#include <string>

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

// A control's way to another scene of the catalogue, for scenes that carry none of the game's
// navigation (the ads demo's way back).
class SceneLink : public platform::Component {
 public:
  void Load(const std::string& scene);  // after this frame, as every load
};

void registerSceneLink(platform::Registry& registry);

}  // namespace engine
