#include "engine/audio/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/quiet_alsa.h"
#include "engine/audio/synth.h"

namespace engine::audio {

namespace {
constexpr int kChannels = 2;
constexpr int kChunkSamples = 1024;  // about 23 ms at 44.1 kHz: low latency, few wake-ups
// Each voice at a quarter of full scale: the four collision voices at full volume, started in
// the same frame and so peaking together, still fit without clipping.
constexpr float kVoiceGain = 0.25f;
// The mix's ceiling, with a little room under -1 dBFS for a converter's own rounding.
constexpr float kCeiling = 0.87f;
constexpr float kRelease = 0.15f;  // seconds
}  // namespace

// A clip as the device plays it: 16-bit stereo, with the chunk that points into it.
struct Mixer::Loaded {
  std::vector<Sint16> samples;
  Mix_Chunk* chunk = nullptr;
};

Mixer::Mixer(const MixerConfig& config, const InfoLog& info)
    : sampleRate_(config.sampleRate),
      contacts_(0, config.contactVoices),
      effects_(contacts_.size(), config.effectVoices) {
  // Voices are kept by the clips' lengths alone; the samples are made only for a device.
  for (int c = 0; c < kClipCount; ++c)
    seconds_[std::size_t(c)] = double(clipLength(Clip(c), sampleRate_)) / sampleRate_;
  if (!config.openDevice) return;
  const QuietAlsa quiet;  // while SDL looks for a device
  auto off = [&](const char* why) {
    if (info) info(std::string("sound off: ") + why + " (" + SDL_GetError() + ")");
  };
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    off("no audio driver");
    return;
  }
  // No changes allowed: SDL converts to whatever the device wants, so the clips are made once.
  if (Mix_OpenAudioDevice(sampleRate_, AUDIO_S16SYS, kChannels, kChunkSamples, nullptr, 0) != 0) {
    off("no audio device");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Mix_AllocateChannels(contacts_.size() + effects_.size());
  limiter_ = std::make_unique<Limiter>(kCeiling, kRelease, sampleRate_);
  Mix_SetPostMix(&Mixer::limit, this);
  loaded_.resize(kClipCount);
  for (std::size_t c = 0; c < loaded_.size(); ++c) {
    Loaded& l = loaded_[c];
    const std::vector<float> clip = synthesise(Clip(c), sampleRate_);
    l.samples.reserve(clip.size() * kChannels);
    for (float s : clip) {
      const auto v = static_cast<Sint16>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
      l.samples.insert(l.samples.end(), kChannels, v);
    }
    l.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(l.samples.data()), Uint32(l.samples.size() * sizeof(Sint16)));
  }
  open_ = true;
}

Mixer::~Mixer() {
  if (!open_) return;
  Mix_SetPostMix(nullptr, nullptr);
  Mix_HaltChannel(-1);
  for (Loaded& l : loaded_)
    if (l.chunk) Mix_FreeChunk(l.chunk);
  Mix_CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int Mixer::play(Clip clip, float volume, Pool pool, std::uint64_t frame, double now) {
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
  VoicePool& voices = pool == Pool::Contacts ? contacts_ : effects_;
  const int voice = voices.take(now, seconds(clip));
  if (events_.size() == kMaxEvents) events_.pop_front();
  events_.push_back({clip, frame, volume, voice});
  if (open_) {
    Mix_Volume(voice, int(std::lround(volume * kVoiceGain * MIX_MAX_VOLUME)));
    Mix_PlayChannel(voice, loaded_[std::size_t(clip)].chunk, 0);  // stops what the voice played
    if (paused_) Mix_Pause(voice);
  }
  return voice;
}

void Mixer::setMaster(float volume, bool muted) {
  volume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
  if (open_) Mix_MasterVolume(muted ? 0 : int(std::lround(volume * MIX_MAX_VOLUME)));
}

void Mixer::setPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (!open_) return;
  if (paused)
    Mix_Pause(-1);
  else
    Mix_Resume(-1);
}

void Mixer::drain(double maxSeconds) {
  if (!open_) return;
  const Uint64 start = SDL_GetTicks64();
  const auto limit = Uint64(std::max(maxSeconds, 0.0) * 1000);
  while (Mix_Playing(-1) > 0 && SDL_GetTicks64() - start < limit) SDL_Delay(5);
  SDL_Delay(Uint32(2 * kChunkSamples * 1000 / sampleRate_));  // what the device still holds
}

void Mixer::limit(void* mixer, std::uint8_t* stream, int bytes) {
  auto* samples = reinterpret_cast<std::int16_t*>(stream);
  const std::size_t frames = std::size_t(std::max(bytes, 0)) / (sizeof(std::int16_t) * kChannels);
  static_cast<Mixer*>(mixer)->limiter_->process(samples, frames, kChannels);
}

double Mixer::seconds(Clip clip) const { return seconds_[std::size_t(clip)]; }

int Mixer::voices(Pool pool) const { return pool == Pool::Contacts ? contacts_.size() : effects_.size(); }

}  // namespace engine::audio
