/*
 * Plays a clip and counts down its repeats. A start event calls play only when on names that
 * event; play sounds the first one at once and keeps per-frame steps running while repeats remain,
 * and frame turns them off when left_ runs out.
 */
#include "engine/audio/sound.h"

#include <algorithm>

#include "engine/audio/sound_system.h"
#include "platform/host.h"

namespace engine::audio {

void Sound::sceneStart() {
  if (left_ <= 0) setFrameEnabled(false);  // nothing to count down: no per-frame step
}

void Sound::activated() {
  if (on == SoundStart::Active) play();
}

void Sound::deactivated() { left_ = 0; }

void Sound::triggerEnter(platform::Object) {
  if (on == SoundStart::Entry) play();
}

void Sound::pressed() {
  if (on == SoundStart::Press) play();
}

void Sound::play() {
  left_ = std::max(count, std::int32_t{1});
  waited_ = 0;
  playOnce();
  if (left_ > 0) setFrameEnabled(true);
}

void Sound::frame() {
  if (left_ > 0) {
    waited_ += platform::host().deltaTime();
    if (waited_ + 1e-6f < period) return;
    // The overshoot counts towards the next repeat: 0.27 s waited of a 0.25 s period leaves 0.02.
    waited_ = std::max(0.0f, waited_ - std::max(period, 0.0f));
    playOnce();
  }
  if (left_ <= 0) setFrameEnabled(false);
}

void Sound::playOnce() {
  --left_;
  if (SoundSystem* s = SoundSystem::current()) s->play(clip, volume);
}

}  // namespace engine::audio
