#pragma once

#include "platform/registry.h"

namespace engine {

// The engine's own component kinds: Label, Image, Button (a control with bound calls),
// Timer (bound calls after a delay, optionally repeating), Camera (the 3D view), Canvas (the
// root of a screen-space user interface), and the physics module's kinds.
void registerEngineComponents(platform::Registry& registry);

}  // namespace engine
