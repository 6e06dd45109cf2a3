#pragma once

// The game as `marbles --autoplay` runs it: the game's registry and scene files, a saved state
// in memory, the seed, controls marked AutoPress pressing themselves, the headless run's sound
// system (silent, but it follows the contact hits) and the race watch. The log is dropped.

#include <memory>
#include <string>
#include <string_view>

#include "bench_util.h"
#include "engine/runtime/runtime.h"
#include "engine/watch/race_watch.h"
#include "game/register_game.h"
#include "sound_choice.h"
#include "state/keys.h"

namespace bench {

inline bool isTrack(std::string_view scene) { return scene.starts_with("Track"); }

struct GameRun {
  explicit GameRun(const Args& a, bool autoplay = true) : GameRun(a, a.seed, a.tuning, autoplay) {}
  GameRun(const Args& a, std::uint64_t seed, const engine::physics::Tuning& tuning, bool autoplay = true) {
    marbles::registerGame(registry);
    engine::RuntimeOptions o;
    o.scenesDir = a.scenes;
    o.seed = seed;
    o.physics = tuning;
    o.autoplay = autoplay;
    o.registry = &registry;
    o.log = [](platform::LogLevel, std::string_view) {};
    rt = std::make_unique<engine::Runtime>(std::move(o));
    sound = std::make_unique<player::RunSound>(*rt, true, player::SoundFlags{});
    watch = std::make_unique<engine::watch::RaceWatch>(*rt, marbles::watchOptions(seed, autoplay));
  }
  ~GameRun() {
    watch.reset();
    sound.reset();
    rt.reset();  // before the registry its components came from
  }

  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<player::RunSound> sound;
  std::unique_ptr<engine::watch::RaceWatch> watch;
};

}  // namespace bench
