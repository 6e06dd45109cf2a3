#include <gtest/gtest.h>

#include <string>

#include "displays/displays_fixture.h"
#include "race/ScoreManager.h"

namespace gametest {
namespace {

class FourSlotFinishTest : public GameTest {};

// Free places come from its own fields, which start empty with the scene: whatever the store
// holds is overwritten from "x1" on, and the object goes after the fourth place.
TEST_F(FourSlotFinishTest, FillsFourSlotsFromItsOwnFieldsThenRemovesItself) {
  const struct {
    const char* name;
    std::array<const char*, 4> fieldsBefore;
    std::vector<const char*> entrants;
    const char* slots;  // "x1".."x5" afterwards
    bool removed;
  } cases[] = {
      {"a fresh scene over an old race",
       {"", "", "", ""},
       {"cze", "usa", "pol", "nem", "belg"},
       "cze,usa,pol,nem,old5",
       true},
      {"three entrants", {"", "", "", ""}, {"ita", "ita", "gre"}, "ita,ita,gre,old4,old5", false},
      {"fields set in the scene", {"", "x", "", ""}, {"spa", "swe", "swi"}, "spa,old2,swe,swi,old5", true},
      {"all fields set", {"a", "b", "c", "d"}, {"spa"}, "old1,old2,old3,old4,old5", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 1; k <= 5; ++k) store().SetString(marbles::FinishSlotKey(k), "old" + std::to_string(k));
    platform::Object line = rt->create("finish4");
    auto& sm = line->add<marbles::ScoreManager>();
    for (std::size_t k = 0; k < 4; ++k) sm.x[k] = c.fieldsBefore[k];
    for (const char* e : c.entrants) {
      platform::Object racer = rt->create(e);
      rt->dispatchEntry(line, racer);
      rt->frame();  // a removal takes effect at the end of the frame
    }
    std::string slots;
    for (int k = 1; k <= 5; ++k) slots.append(k > 1 ? "," : "").append(store().GetString(marbles::FinishSlotKey(k)));
    EXPECT_EQ(slots, c.slots);
    EXPECT_EQ(!line, c.removed);
    EXPECT_EQ(store().GetInt("cze"), 0);  // no points
    if (line) line->destroy();
    rt->frame();
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

}  // namespace
}  // namespace gametest
