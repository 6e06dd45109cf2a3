#pragma once

// Runs the game's own scene files in process: a runtime over scenes/ with the game registered.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "engine/watch/race_watch.h"
#include "engine/watch/racer_history.h"
#include "flow/neznicit.h"
#include "flow/transfer_data.h"
#include "game/register_game.h"
#include "state/keys.h"
#include "state/roster.h"

namespace gamescenes {

// A race is over when no marble is left on the track; it must be over within this much game
// time after the start (the README states the same bound).
inline constexpr double kRaceBoundSeconds = 120;

struct Game {
  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::watch::RaceWatch> watch;       // as the player has it: the pick row shows
  std::unique_ptr<engine::watch::RacerHistory> history;  // and the record of every tournament
  std::vector<std::string> errors;

  // store: the saved state; null, one in memory. host: what the host gives beyond the scenes
  // (a link opener, a track maker).
  explicit Game(std::uint64_t seed, bool autoplay = false, std::unique_ptr<engine::Store> store = nullptr,
                const std::function<void(engine::RuntimeOptions&)>& host = {}) {
    marbles::transfer_data::resetStatics();  // each game as in a new process
    marbles::neznicit::resetStatics();
    marbles::registerGame(registry);
    engine::RuntimeOptions o;
    o.scenesDir = MARBLES_SOURCE_DIR "/scenes";
    o.seed = seed;
    o.registry = &registry;
    o.autoplay = autoplay;
    o.store = std::move(store);
    o.log = [this](platform::LogLevel level, std::string_view text) {
      if (level == platform::LogLevel::Error) errors.emplace_back(text);
    };
    if (host) host(o);
    rt = std::make_unique<engine::Runtime>(std::move(o));
    watch = std::make_unique<engine::watch::RaceWatch>(*rt, marbles::watchOptions(seed, false));
    history = std::make_unique<engine::watch::RacerHistory>(*rt, marbles::historyOptions());
  }

  // Marbles of the running track that still exist.
  int marblesLeft() const {
    platform::Object all = rt->findByName("marbles");
    if (!all) return 0;
    int n = 0;
    for (std::string_view code : marbles::kRoster)
      if (all->descendant(code)) ++n;
    return n;
  }

  // "cze (1.2, 3.4, 5.6)" for every marble still on the track: where a race got stuck.
  std::string whereLeft() const {
    std::string out;
    platform::Object all = rt->findByName("marbles");
    for (std::string_view code : marbles::kRoster)
      if (platform::Object m = all ? all->descendant(code) : platform::Object{}) {
        const platform::Vec3 p = m->position();
        out += std::string(code) + " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
               std::to_string(p.z) + ") ";
      }
    return out;
  }

  int finishers() const {
    int n = 0;
    for (std::string_view key : marbles::kFinishSlotKeys)
      if (!rt->store().GetString(std::string(key)).empty()) ++n;
    return n;
  }
};

// Plays one track from its start control; returns the game time the race took, or a negative
// value when marbles were still on the track at the bound.
inline double raceTrack(Game& g, const std::string& track) {
  if (!g.rt->start(track)) return -1;
  g.rt->frame();
  g.rt->press("start");
  const double begin = g.rt->realtimeSinceLaunch();
  while (g.marblesLeft() > 0) {
    if (g.rt->realtimeSinceLaunch() - begin > kRaceBoundSeconds) return -1;
    g.rt->frame();
  }
  return g.rt->realtimeSinceLaunch() - begin;
}

// Taps the centre of the visible element at path, then runs two frames; false when none is shown.
inline bool tapAt(engine::Runtime& rt, const std::string& path) {
  for (const engine::ui::Element& e : rt.screen().elements)
    if (e.path == path) {
      const engine::ui::Vec2 at = e.rect.centre();
      rt.tap(at.x, at.y);
      rt.frames(2);
      return true;
    }
  return false;
}

// The element at path is on the screen.
inline bool shown(const engine::Runtime& rt, const std::string& path) {
  for (const engine::ui::Element& e : rt.screen().elements)
    if (e.path == path) return true;
  return false;
}

}  // namespace gamescenes
