#include "engine/content/track_choice.h"

#include <charconv>

#include "engine/content/track_acceptance.h"
#include "engine/content/track_picture.h"
#include "engine/runtime/runtime.h"

namespace engine::content {

std::uint64_t daySeed(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return static_cast<std::uint64_t>(local.tm_year + 1900) * 10000 + static_cast<std::uint64_t>(local.tm_mon + 1) * 100 +
         static_cast<std::uint64_t>(local.tm_mday);
}

void TrackChoice::sceneStart() {
  const Runtime* rt = Runtime::of(*this);
  if (seeds && !(rt && rt->makesSeedTracks())) seeds->setActive(false);
  const std::uint64_t today = daySeed(std::time(nullptr));
  if (dayLabel) dayLabel->setText(dayText + std::to_string(today));
  // The day's tile shows its track's picture once the track is known (raced and accepted).
  if (TrackPicture* picture = dayLabel ? dayLabel->object()->find<TrackPicture>() : nullptr)
    picture->scene = seedTrackName(today);
  show();
}

// Only while a seed's track waits to be made: from the frame after the busy panel was first
// drawn, asked every frame until it is there (the host makes it meanwhile).
void TrackChoice::frame() {
  Runtime* rt = Runtime::of(*this);
  if (!pending_ || !rt || rt->frameCount() <= askedAt_) return;
  const std::string name = seedTrackName(*pending_);
  const SeedTrackState made = rt->addSeedTrack(*pending_, name);
  if (made == SeedTrackState::Making) return;
  pending_.reset();
  if (made == SeedTrackState::Added)
    rt->loadScene(name);
  else if (busy)
    busy->setActive(false);
}

void TrackChoice::PlayToday() { play(daySeed(std::time(nullptr))); }

void TrackChoice::PlaySeed() {
  std::uint64_t seed = 0;
  if (typed_.empty()) return;
  std::from_chars(typed_.data(), typed_.data() + typed_.size(), seed);  // at most nine digits
  play(seed);
}

void TrackChoice::Type(const std::string& digit) {
  if (digit.size() != 1 || digit[0] < '0' || digit[0] > '9' || typed_.size() >= kMostDigits) return;
  if (typed_ == "0") typed_.clear();  // no leading zeros: the seed reads as it is typed
  typed_ += digit;
  show();
}

void TrackChoice::Erase() {
  if (!typed_.empty()) typed_.pop_back();
  show();
}

void TrackChoice::play(std::uint64_t seed) {
  const Runtime* rt = Runtime::of(*this);
  if (pending_ || !rt || !rt->makesSeedTracks()) return;
  pending_ = seed;
  askedAt_ = rt->frameCount();
  if (busy) busy->setActive(true);
}

void TrackChoice::show() {
  if (seedLabel) seedLabel->setText(typed_.empty() ? prompt : seedText + typed_);
}

void registerTrackChoice(platform::Registry& registry) {
  platform::Registrar<TrackChoice>(registry, "TrackChoice")
      .field("seedLabel", &TrackChoice::seedLabel)
      .field("dayLabel", &TrackChoice::dayLabel)
      .field("seeds", &TrackChoice::seeds)
      .field("busy", &TrackChoice::busy)
      .field("prompt", &TrackChoice::prompt)
      .field("seedText", &TrackChoice::seedText)
      .field("dayText", &TrackChoice::dayText)
      .op("PlayToday", &TrackChoice::PlayToday)
      .op("PlaySeed", &TrackChoice::PlaySeed)
      .op("Type", &TrackChoice::Type)
      .op("Erase", &TrackChoice::Erase);
}

}  // namespace engine::content
