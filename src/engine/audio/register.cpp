/*
 * Ties the string names of three audio components, with their fields and operations, to the C++
 * members behind them, all in the one registry passed in.
 */
#include "engine/audio/register.h"

#include <vector>

#include "engine/audio/contact_sound.h"
#include "engine/audio/sound.h"
#include "engine/audio/sound_settings.h"

namespace engine::audio {

void registerAudioComponents(platform::Registry& registry) {
  using platform::Registrar;
  // One list of names, in the order of Clip's values, serves both components that have a clip.
  const std::vector<std::string> clips(kClipNames.begin(), kClipNames.end());
  // The four names for "on" stand in the order of SoundStart's values, from Call at 0 to Press at
  // 3.
  Registrar<Sound>(registry, "Sound")
      .choice("clip", &Sound::clip, clips)
      .choice("on", &Sound::on, {"call", "entry", "active", "press"})
      .field("volume", &Sound::volume)
      .field("count", &Sound::count)
      .field("period", &Sound::period)
      .op("play", &Sound::play);
  Registrar<ContactSound>(registry, "ContactSound")
      .choice("clip", &ContactSound::clip, clips)
      .field("volume", &ContactSound::volume)
      .field("minImpulse", &ContactSound::minImpulse)
      .field("fullImpulse", &ContactSound::fullImpulse);
  Registrar<SoundSettings>(registry, "SoundSettings")
      .field("label", &SoundSettings::label)
      .field("volumeLabel", &SoundSettings::volumeLabel)
      .field("volumeText", &SoundSettings::volumeText)
      .field("onText", &SoundSettings::onText)
      .field("offText", &SoundSettings::offText)
      .op("ToggleMute", &SoundSettings::ToggleMute)
      .op("SetVolume", &SoundSettings::SetVolume);
}

}  // namespace engine::audio
