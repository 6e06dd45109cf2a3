/*
 * Keeps the labels in step with the sound settings: a change is worked out, handed to the current
 * SoundSystem or, without one, written to the store, and then shown.
 */
#include "engine/audio/sound_settings.h"

#include <charconv>
#include <string>

#include "engine/audio/sound_keys.h"
#include "engine/audio/sound_system.h"
#include "platform/host.h"

namespace engine::audio {

void SoundSettings::sceneStart() {
  setFrameEnabled(false);
  show(savedMute(platform::store()));
  showVolume(savedVolume(platform::store()));
}

void SoundSettings::ToggleMute() {
  // The old state is read from the store on each call; the component holds no copy of its own.
  const bool muted = !savedMute(platform::store());
  if (SoundSystem* s = SoundSystem::current())
    s->setMuted(muted);
  else
    saveMute(platform::store(), muted);
  show(muted);
}

void SoundSettings::SetVolume(const std::string& percent) {
  int v = 0;
  const auto [end, ec] = std::from_chars(percent.data(), percent.data() + percent.size(), v);
  // The end check turns away trailing text, so "50%" fails although 50 was parsed; an empty string
  // fails through ec.
  if (ec != std::errc() || end != percent.data() + percent.size() || v < 0 || v > kFullVolume) {
    platform::logWarning("SoundSettings on '" + self().path() + "': volume '" + percent +
                         "' is no percent from 0 to 100");
    return;
  }
  if (SoundSystem* s = SoundSystem::current())
    s->setVolume(v);
  else
    saveVolume(platform::store(), v);
  showVolume(v);
}

void SoundSettings::showVolume(int percent) {
  if (volumeLabel) volumeLabel->setText(volumeText + std::to_string(percent) + "%");
}

void SoundSettings::show(bool muted) {
  if (label) label->setText(muted ? offText : onText);
}

}  // namespace engine::audio
