#pragma once

#include "platform/component.h"
#include "platform/registry.h"

namespace engine {

// The view the player sees: rendered from its object's world transform every frame, looking
// along the object's +z. The first active Camera in scene order is the active one. It has no
// steps of its own.
class Camera : public platform::Component {
 public:
  Camera() { setFrameEnabled(false); }

  float fieldOfView = 60;  // vertical, degrees
  float near = 0.1f;       // world units
  float far = 1000;
  platform::Colour background{0.55f, 0.78f, 0.96f, 1};  // as displayed (sRGB)
};

void registerCamera(platform::Registry& registry);

}  // namespace engine
