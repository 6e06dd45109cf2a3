#pragma once

// A runtime with the engine's components and a race watch beside it set up as the player sets
// it up (the game's finish slots, start control and leader camera), a stand-in finish line that fills the
// slots as the game does (the first free of "x1".."x8"), and builders for small tracks in
// scene text.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/engine_components.h"
#include "engine/store/store.h"
#include "engine/watch/race_watch.h"
#include "engine/watch/watch_components.h"
#include "flow/start.h"
#include "game/register_game.h"
#include "race/register.h"
#include "support/fixture.h"

namespace watchtest {

inline const std::vector<std::string> kSlots = {"x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8"};

// Writes each entrant's name into the first empty slot; ignores entrants when all are full.
class FinishSlots : public platform::Component {
 public:
  void triggerEnter(platform::Object entrant) override {
    for (const std::string& k : kSlots)
      if (platform::store().GetString(k).empty()) {
        platform::store().SetString(k, entrant->name());
        return;
      }
  }
};

// Erases the whole store: on a trigger entry, or when its operation Erase is called.
class Eraser : public platform::Component {
 public:
  void triggerEnter(platform::Object) override { platform::store().DeleteAll(); }
  void Erase() { platform::store().DeleteAll(); }
};

class WatchTest : public ::testing::Test, protected testsupport::CapturedLog {
 protected:
  WatchTest() {
    engine::registerEngineComponents(registry);
    engine::watch::registerWatchComponents(registry);
    marbles::registerRace(registry);  // the leader camera's follower, ExampleClass
    platform::Registrar<FinishSlots>(registry, "FinishSlots");
    platform::Registrar<Eraser>(registry, "Eraser").op("Erase", &Eraser::Erase);
    platform::Registrar<marbles::start>(registry, "start")
        .field("Startobj", &marbles::start::Startobj)
        .op("Startclick", &marbles::start::Startclick);
    restart(testsupport::captureOptions(logs, &registry));
  }
  ~WatchTest() override {
    watch.reset();
    rt.reset();
  }

  // The small scenes here have no start control: their clock starts as the racers leave,
  // unless a test asks for the game's start key (gateKey).
  void restart(engine::RuntimeOptions o, bool autoplayPicks = false, bool gateKey = false) {
    watch.reset();
    rt.reset();
    rt = std::make_unique<engine::Runtime>(std::move(o));
    engine::watch::WatchOptions w = marbles::watchOptions(7, autoplayPicks);
    if (!gateKey) w.startKey.clear();
    watch = std::make_unique<engine::watch::RaceWatch>(*rt, std::move(w));
  }

  // A new run over the saved-state file at path, as after a relaunch.
  void restartOn(const std::string& path) {
    watch.reset();
    rt.reset();
    engine::RuntimeOptions o = testsupport::captureOptions(logs, &registry);
    o.store = engine::Store::open(path);
    restart(std::move(o));
  }

  void startScene(const std::string& name, const std::string& json) {
    rt->addScene(name, json);
    ASSERT_TRUE(rt->start(name)) << dumpLogs();
  }

  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::watch::RaceWatch> watch;
};

// A marble of radius 0.25 named code at (x, y, z).
inline std::string marble(const std::string& code, float x, float y, float z) {
  return R"({"name": ")" + code + R"(", "position": [)" + std::to_string(x) + ", " + std::to_string(y) + ", " +
         std::to_string(z) +
         R"(], "physics": {"kind": "dynamic", "friction": 0.3, "colliders": [{"shape": "sphere", "radius": 0.25}]}})";
}

}  // namespace watchtest
