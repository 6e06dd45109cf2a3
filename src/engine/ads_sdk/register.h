#pragma once

#include "platform/registry.h"

namespace engine {

// The simulated ad network, configurable from scene files.
void registerAdsSdkComponents(platform::Registry& registry);

}  // namespace engine
