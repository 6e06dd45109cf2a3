#pragma once

#include "platform/registry.h"

namespace engine {

// Scene components of the physics module: "Mover" (moves its object at a constant velocity or
// along waypoints, in scaled time) and "TriggerLog" (logs every entry into its object's trigger).
void registerPhysicsComponents(platform::Registry& registry);

}  // namespace engine
