#pragma once

#include "platform/registry.h"

namespace marbles {

// Registers this module's component types for scene files.
void registerDisplays(platform::Registry& registry);

}  // namespace marbles
