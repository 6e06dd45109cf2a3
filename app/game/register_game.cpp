/*
 * Ties the game's names and keys to the engine's general parts. registerGame fills the registry
 * with component types, watchOptions and historyOptions copy keys, roster and track names into the
 * engine's option structs, and resetProcessWideValues resets statics that would otherwise carry
 * over between races run in one process.
 */
#include "game/register_game.h"

#include "ads/register.h"
#include "displays/register.h"
#include "engine/ads_sdk/register.h"
#include "engine/audio/register.h"
#include "engine/content/track_choice.h"
#include "engine/content/track_picture.h"
#include "engine/runtime/engine_components.h"
#include "engine/watch/watch_components.h"
#include "flow/neznicit.h"
#include "flow/register.h"
#include "flow/transfer_data.h"
#include "game/grand_prix.h"
#include "race/ExampleClass.h"
#include "race/register.h"
#include "state/keys.h"
#include "state/roster.h"

namespace marbles {

void registerGame(platform::Registry& registry) {
  using RegisterFn = void (*)(platform::Registry&);
  for (RegisterFn fn :
       {&engine::registerEngineComponents, &engine::registerAdsSdkComponents, &engine::audio::registerAudioComponents,
        &engine::watch::registerWatchComponents, &engine::content::registerTrackChoice,
        &engine::content::registerTrackPicture, &registerRace, &registerDisplays, &registerFlow, &registerAds})
    fn(registry);
}

engine::watch::WatchOptions watchOptions(std::uint64_t seed, bool autoplayPicks) {
  engine::watch::WatchOptions o;
  o.finishSlotKeys.assign(kFinishSlotKeys.begin(), kFinishSlotKeys.end());
  o.startKey = kStartKey;
  o.seed = seed;
  o.autoplayPicks = autoplayPicks;
  o.follow.followerClass = "ExampleClass";
  // Repacks the game's SmoothStep as the engine's Glide, handing back the velocity along with the
  // position.
  o.follow.glide = [](platform::Vec3 c, platform::Vec3 g, platform::Vec3 v, float smoothTime, float dt) {
    const SmoothStep s = criticallyDampedStep(c, g, v, smoothTime, dt);
    return engine::watch::Glide{s.position, s.velocity};
  };
  return o;
}

engine::watch::HistoryOptions historyOptions() {
  engine::watch::HistoryOptions o;
  o.racers.assign(kRoster.begin(), kRoster.end());
  o.tournamentKey = kTournamentKey;
  o.raceKey = kRaceKey;
  // Takes one key per place that has points, from the front, so kPlacePoints must not be longer
  // than kFinishSlotKeys.
  o.podiumKeys.assign(kFinishSlotKeys.begin(), kFinishSlotKeys.begin() + kPlacePoints.size());
  // With five races the index is 4 and the name GrandPrix5; it follows the table if the series
  // changes length.
  o.lastTracks = {"Track3", grandPrixScene(kGrandPrix.size() - 1)};
  o.standingsScene = "Standings";
  return o;
}

void resetProcessWideValues() {
  transfer_data::resetStatics();
  neznicit::resetStatics();
}

}  // namespace marbles
