#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "displays/register.h"
#include "engine/runtime/engine_components.h"
#include "support/fixture.h"

namespace standingstest {

// The five standing slot keys, place 1 first, written out so the tests do not lean on the code's table.
inline constexpr const char* kStandingSlots[] = {"y1", "y2", "y3", "y4", "y5"};

// Items joined by commas; appended piece by piece, since g++ 12 at -O3 falsely flags
// "literal" + string temporaries as overlapping copies (-Wrestrict).
inline void appendListed(std::string& list, std::string_view item) {
  if (!list.empty()) list += ',';
  list += item;
}

class StandingsTest : public ::testing::Test, protected testsupport::CapturedLog {
 protected:
  StandingsTest() {
    engine::registerEngineComponents(registry);
    marbles::registerStandings(registry);
    rt = std::make_unique<engine::Runtime>(testsupport::captureOptions(logs, &registry));
  }

  platform::SaveStore& store() { return rt->store(); }

  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
};

}  // namespace standingstest
