#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/engine_components.h"
#include "support/fixture.h"
#include "support/spy.h"

namespace runtimetest {

using testsupport::journal;
using testsupport::Spy;

class RuntimeTest : public ::testing::Test, protected testsupport::CapturedLog {
 protected:
  RuntimeTest() {
    journal().clear();
    engine::registerEngineComponents(registry);
    testsupport::registerSpies(registry);
    rt = std::make_unique<engine::Runtime>(testsupport::captureOptions(logs, &registry));
  }
  ~RuntimeTest() override { rt.reset(); }

  // Options that log into this test's captured lines and use its registry.
  engine::RuntimeOptions options() { return testsupport::captureOptions(logs, &registry); }
  // Replaces the runtime; the old one goes first, since one host runs at a time.
  void restart(engine::RuntimeOptions o) {
    rt.reset();
    rt = std::make_unique<engine::Runtime>(std::move(o));
  }
  void restart() { restart(options()); }
  void restartWithSeed(std::uint64_t seed) {
    engine::RuntimeOptions o = options();
    o.seed = seed;
    restart(std::move(o));
  }

  // A spy with its id set before it is attached, so its load step is recorded under the id.
  Spy& spyOn(platform::Object o, std::string id) {
    auto s = std::make_unique<Spy>();
    s->id = std::move(id);
    return static_cast<Spy&>(o->attach(std::move(s)));
  }
  Spy& spy(std::string_view objectName, std::string id, platform::Object parent = {}) {
    return spyOn(rt->create(objectName, parent), std::move(id));
  }

  // Parent "p" with child "c", each with a spy of its own name.
  struct Family {
    platform::Object p, c;
  };
  Family spiedFamily() {
    platform::Object p = rt->create("p");
    platform::Object c = rt->create("c", p);
    spyOn(p, "p");
    spyOn(c, "c");
    return {p, c};
  }

  // Starts a scene given as JSON text; fails the test if it does not load.
  void startScene(const std::string& name, const std::string& json) {
    rt->addScene(name, json);
    ASSERT_TRUE(rt->start(name)) << dumpLogs();
  }

  std::vector<std::string> takeJournal() {
    std::vector<std::string> j = journal();
    journal().clear();
    return j;
  }

  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
};

}  // namespace runtimetest
