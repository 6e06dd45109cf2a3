#pragma once

#include "platform/registry.h"

namespace engine::audio {

// The sound components: Sound, ContactSound and SoundSettings.
void registerAudioComponents(platform::Registry& registry);

}  // namespace engine::audio
