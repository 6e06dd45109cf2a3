#pragma once

#include <memory>

#include "displays/register.h"
#include "engine/runtime/engine_components.h"
#include "support/fixture.h"

namespace standingstest {

class StandingsTest : public ::testing::Test {
 protected:
  StandingsTest() {
    engine::registerEngineComponents(registry);
    marbles::registerStandings(registry);
    rt = std::make_unique<engine::Runtime>(testsupport::captureOptions(logs, &registry));
  }

  platform::SaveStore& store() { return rt->store(); }
  int errors(std::string_view text = "") const {
    return testsupport::countLines(logs, platform::LogLevel::Error, text);
  }

  std::vector<testsupport::LogLine> logs;
  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
};

}  // namespace standingstest
