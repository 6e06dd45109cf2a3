#pragma once

// The mixer: the clips, made once at start-up, played on SDL's audio through SDL_mixer. With
// no audio driver or device it logs one info line and runs silent; everything else, the voice
// choice and the record of what was played, works the same either way.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/clip.h"
#include "engine/audio/limiter.h"
#include "engine/audio/voices.h"

namespace engine::audio {

// One sound started: which clip, in which frame of the runtime, at what volume (0..1, before
// the master volume and mute) and on which voice.
struct SoundEvent {
  Clip clip = Clip::Click;
  std::uint64_t frame = 0;
  float volume = 0;
  int voice = 0;
};

enum class Pool { Contacts, Effects };

struct MixerConfig {
  bool openDevice = false;  // false: silent from the start, and nothing logged
  int contactVoices = 4;    // voices for collision clicks
  int effectVoices = 8;     // voices for every other sound
  int sampleRate = 44100;
};

class Mixer {
 public:
  using InfoLog = std::function<void(std::string_view)>;
  static constexpr std::size_t kMaxEvents = 65536;  // the record keeps the latest

  Mixer(const MixerConfig& config, const InfoLog& info);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  bool audible() const { return open_; }  // a device is open
  // Starts clip on a voice of pool at volume (clamped to 0..1); now is the caller's steady
  // clock in seconds, which decides when voices are free again. Returns the voice.
  int play(Clip clip, float volume, Pool pool, std::uint64_t frame, double now);
  void setMaster(float volume, bool muted);  // volume 0..1
  // Paused, every voice holds where it is (and one started meanwhile waits) until resumed.
  void setPaused(bool paused);
  bool paused() const { return paused_; }
  // Waits, up to maxSeconds, until nothing sounds and the device has played out what it held.
  void drain(double maxSeconds);

  double seconds(Clip clip) const;  // the clip's length
  int voices(Pool pool) const;
  const std::deque<SoundEvent>& events() const { return events_; }

 private:
  struct Loaded;
  static void limit(void* mixer, std::uint8_t* stream, int bytes);  // on the audio thread
  bool open_ = false;
  std::unique_ptr<Limiter> limiter_;  // touched by the audio thread only, once the device is open
  bool paused_ = false;
  int sampleRate_;
  std::array<double, kClipCount> seconds_{};
  VoicePool contacts_, effects_;
  std::vector<Loaded> loaded_;
  std::deque<SoundEvent> events_;
};

}  // namespace engine::audio
