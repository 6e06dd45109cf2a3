/*
 * Reads and writes the volume and mute in the save store, and turns whatever text is stored there
 * into a usable percent.
 */
#include "engine/audio/sound_keys.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace engine::audio {

int savedVolume(const platform::SaveStore& store) {
  const std::string text = store.GetString(kVolumeKey);
  int percent = kFullVolume;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), percent);
  // The number must use up the whole text: "80x" stops at the x and "" fails at once, so both read
  // 100.
  if (ec != std::errc() || end != text.data() + text.size() || percent < 0 || percent > kFullVolume) return kFullVolume;
  return percent;
}

bool savedMute(const platform::SaveStore& store) { return store.GetInt(kMuteKey) == 1; }

void saveVolume(platform::SaveStore& store, int percent) {
  store.SetString(kVolumeKey, std::to_string(std::clamp(percent, 0, kFullVolume)));
}

void saveMute(platform::SaveStore& store, bool muted) { store.SetInt(kMuteKey, muted ? 1 : 0); }

}  // namespace engine::audio
