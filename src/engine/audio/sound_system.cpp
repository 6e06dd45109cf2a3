#include "engine/audio/sound_system.h"

#include <algorithm>

#include "engine/audio/contact_sound.h"
#include "engine/audio/sound_keys.h"

namespace engine::audio {

namespace {
SoundSystem* live = nullptr;

MixerConfig mixerConfig(const SoundOptions& o) {
  MixerConfig c;
  c.openDevice = o.device;
  c.contactVoices = o.contactVoices;
  c.effectVoices = o.effectVoices;
  return c;
}
}  // namespace

SoundSystem::SoundSystem(Runtime& runtime, SoundOptions options)
    : runtime_(runtime),
      options_(options),
      mixer_(mixerConfig(options), [&runtime](std::string_view line) { runtime.log(platform::LogLevel::Info, line); }),
      kept_(runtime) {
  const Store& store = runtime_.saveStore();
  volume_ = audio::savedVolume(store);
  muted_ = audio::savedMute(store);
  kept_.keepString(kVolumeKey);
  kept_.keepInt(kMuteKey);
  applyMaster();
  runtime_.addObserver(*this);
  live = this;
}

SoundSystem::~SoundSystem() {
  runtime_.removeObserver(*this);
  runtime_.physics().setReportHits(false);
  // Cleared only if it still points here, so the end of an older system does not unset a newer
  // one.
  if (live == this) live = nullptr;
}

SoundSystem* SoundSystem::current() { return live; }

void SoundSystem::play(Clip clip, float volume) {
  mixer_.play(clip, volume, Pool::Effects, runtime_.frameCount(), runtime_.realtimeSinceLaunch());
}

void SoundSystem::setVolume(int percent) {
  volume_ = std::clamp(percent, 0, kFullVolume);
  saveVolume(runtime_.saveStore(), volume_);
  kept_.keepString(kVolumeKey);
  applyMaster();
}

void SoundSystem::setMuted(bool on) {
  muted_ = on;
  saveMute(runtime_.saveStore(), on);
  kept_.keepInt(kMuteKey);
  applyMaster();
}

void SoundSystem::applyMaster() {
  const bool muted = muted_ || options_.muted;
  mixer_.setMaster(float(volume_) / kFullVolume, muted);
  const bool heard = options_.device && !muted && volume_ > 0;
  runtime_.physics().setReportHits(heard || options_.recordClicks);
}

// Either body's object may carry the click (a marble hitting the track, or two marbles).
void SoundSystem::afterStep() {
  const std::vector<physics::ContactHit>& hits = runtime_.physics().hits();
  if (hits.empty()) return;
  for (const physics::ContactHit& h : hits)
    for (platform::ObjectId id : {h.a, h.b}) {
      const ContactSound* sound = soundOf(id);
      if (!sound) continue;
      if (const float v = sound->volumeFor(h.impulse); v > 0) hits_.push_back({sound->clipFor(h.impulse), v});
      break;
    }
}

const ContactSound* SoundSystem::soundOf(platform::ObjectId id) const {
  const platform::SceneObject* o = runtime_.resolve(id);
  const bool takes = o && o->activeInHierarchy() && !o->destroyed();
  return takes ? o->find<ContactSound>() : nullptr;
}

void SoundSystem::beforeCommit() {
  if (hits_.empty()) return;  // most frames: nothing was hit
  // The loudest hits of the frame, as many as there are voices: the rest would be stolen at once.
  // A frame has a handful: an insertion sort, stable and with no buffer to allocate.
  for (std::size_t k = 1; k < hits_.size(); ++k) {
    const Hit h = hits_[k];
    std::size_t j = k;
    for (; j > 0 && hits_[j - 1].volume < h.volume; --j) hits_[j] = hits_[j - 1];
    hits_[j] = h;
  }
  std::size_t n = std::min(hits_.size(), std::size_t(mixer_.voices(Pool::Contacts)));
  // More hits in one frame than voices (a pile-up): a rumble under the loudest hit, at most
  // every kRumbleGap seconds, instead of a burst of clicks.
  constexpr double kRumbleGap = 0.12;
  const double now = runtime_.realtimeSinceLaunch();
  if (hits_.size() > n) {
    if (now - lastRumble_ >= kRumbleGap) {
      mixer_.play(Clip::Rumble, hits_[0].volume, Pool::Contacts, runtime_.frameCount(), now);
      lastRumble_ = now;
    }
    n = 1;
  }
  for (std::size_t i = 0; i < n; ++i)
    mixer_.play(hits_[i].clip, hits_[i].volume, Pool::Contacts, runtime_.frameCount(), runtime_.realtimeSinceLaunch());
  hits_.clear();
}

}  // namespace engine::audio
