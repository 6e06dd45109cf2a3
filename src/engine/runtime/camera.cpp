/*
 * Registers Camera under its scene name and ties four field names to the members holding their
 * values.
 */
#include "engine/runtime/camera.h"

namespace engine {

void registerCamera(platform::Registry& registry) {
  platform::Registrar<Camera>(registry, "Camera")
      .field("fieldOfView", &Camera::fieldOfView)
      .field("near", &Camera::near)
      .field("far", &Camera::far)
      .field("background", &Camera::background);
}

}  // namespace engine
