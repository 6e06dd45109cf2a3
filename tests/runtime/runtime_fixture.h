#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/engine_components.h"
#include "support/fixture.h"
#include "support/spy.h"

namespace runtimetest {

using testsupport::journal;
using testsupport::Spy;

class RuntimeTest : public ::testing::Test {
 protected:
  RuntimeTest() {
    journal().clear();
    engine::registerEngineComponents(registry);
    testsupport::registerSpies(registry);
    rt = std::make_unique<engine::Runtime>(testsupport::captureOptions(logs, &registry));
  }
  ~RuntimeTest() override { rt.reset(); }

  // A spy with its id set before it is attached, so its load step is recorded under the id.
  Spy& spyOn(platform::Object o, std::string id) {
    auto s = std::make_unique<Spy>();
    s->id = std::move(id);
    return static_cast<Spy&>(o->attach(std::move(s)));
  }
  Spy& spy(std::string_view objectName, std::string id, platform::Object parent = {}) {
    return spyOn(rt->create(objectName, parent), std::move(id));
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

  int errors(std::string_view text = "") const {
    return testsupport::countLines(logs, platform::LogLevel::Error, text);
  }
  std::string dumpLogs() const {
    std::string s;
    for (const auto& l : logs) s += l.text + "\n";
    return s;
  }

  platform::Registry registry;
  std::vector<testsupport::LogLine> logs;
  std::unique_ptr<engine::Runtime> rt;
};

}  // namespace runtimetest
