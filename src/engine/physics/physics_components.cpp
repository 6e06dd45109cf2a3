/*
 * Enters the physics module's scene components in the registry, with the Mover fields that can be
 * set by name.
 */
#include "engine/physics/physics_components.h"

#include "engine/physics/mover.h"
#include "engine/physics/trigger_log.h"

namespace engine {

void registerPhysicsComponents(platform::Registry& registry) {
  platform::Registrar<Mover>(registry, "Mover")
      .field("velocity", &Mover::velocity)
      .field("waypoints", &Mover::waypoints)
      .field("speed", &Mover::speed)
      .field("loop", &Mover::loop);
  // Registered by name alone, with no fields or operations.
  platform::Registrar<TriggerLog>(registry, "TriggerLog");
}

}  // namespace engine
