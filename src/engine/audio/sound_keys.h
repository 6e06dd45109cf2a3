#pragma once

// The sound settings in the saved state, under keys of the engine's own. Each holds a '/',
// which no scene object's name may hold: the game's keys are literals without one and object
// names (racer codes, entrants of the finish line), so none can ever be a sound key.

#include <string_view>

#include "platform/save_store.h"

namespace engine::audio {

inline constexpr std::string_view kSoundKeyPrefix = "engine/sound/";
inline constexpr std::string_view kVolumeKey = "engine/sound/volume";  // string: percent, 0..100; "" reads 100
inline constexpr std::string_view kMuteKey = "engine/sound/mute";      // int: 1 muted; missing reads 0

inline constexpr int kFullVolume = 100;

int savedVolume(const platform::SaveStore& store);  // a value that is no percent reads 100
bool savedMute(const platform::SaveStore& store);
void saveVolume(platform::SaveStore& store, int percent);  // clamped to 0..100
void saveMute(platform::SaveStore& store, bool muted);

}  // namespace engine::audio
