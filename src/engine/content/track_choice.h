#pragma once

// The track choice beside the game's own tracks: the track of the day (the seed of the local
// date) and any seed typed on a pad of digits. A seed's track is made by the host's track
// maker, which races its candidates until one is fair, so the choice shows a busy panel for a
// frame before it asks; where there is no maker (a browser) the seeds' part is hidden.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"
#include "platform/ui.h"

namespace engine::content {

// The seed of a local date: its digits, YYYYMMDD.
std::uint64_t daySeed(std::time_t when);

class TrackChoice : public platform::Component {
 public:
  void sceneStart() override;
  void frame() override;

  void PlayToday();
  void PlaySeed();                      // the seed typed; nothing while none is
  void Type(const std::string& digit);  // "0" to "9", up to kMostDigits of them
  void Erase();                         // the last digit typed

  platform::ComponentRef<platform::Label> seedLabel;  // the seed typed, or the prompt
  platform::ComponentRef<platform::Label> dayLabel;   // optional: names the day's seed
  platform::ObjectRef seeds;                          // the day's tile and the seed field
  platform::ObjectRef busy;                           // optional: shown while a track is made
  std::string prompt = "Seed: tap the digits";
  std::string seedText = "Seed: ";
  std::string dayText = "Track of the day\nseed ";

  static constexpr std::size_t kMostDigits = 9;

 private:
  void play(std::uint64_t seed);
  void show();
  std::string typed_;
  std::optional<std::uint64_t> pending_;  // a seed whose track is made at the next frame
  std::uint64_t askedAt_ = 0;             // the frame that asked for it
};

void registerTrackChoice(platform::Registry& registry);

}  // namespace engine::content
