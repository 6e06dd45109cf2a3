/*
 * Drives the sweep trigger directly: each case writes the five standing slots into the store,
 * sends entrants through the runtime's entry dispatch, and compares the slots left behind. No
 * frames are run, so entrants arrive exactly in the order listed.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "displays/standings/poradi_T.h"
#include "standings_fixture.h"

namespace {

using marbles::poradi_T;
using standingstest::StandingsTest;
using Slots = std::array<std::string, 5>;

class Sweep : public StandingsTest {
 protected:
  Sweep() { sweep = &rt->create("sweep")->add<poradi_T>(); }

  Slots slots() {
    Slots s;
    for (std::size_t k = 0; k < s.size(); ++k) s[k] = store().GetString(standingstest::kStandingSlots[k]);
    return s;
  }
  void setSlots(const Slots& s) {
    for (std::size_t k = 0; k < s.size(); ++k) store().SetString(standingstest::kStandingSlots[k], s[k]);
  }
  // An entrant named name; "!" in front tags it "reset".
  void enter(std::string name) {
    // The mark has to be read before it is cut off: "!sweeper" becomes an object named "sweeper"
    // with the tag "reset", and the bare name is what may be recorded.
    const bool reset = name.starts_with('!');
    if (reset) name.erase(0, 1);
    platform::Object o = rt->create(name);
    if (reset) o->setTag("reset");
    rt->dispatchEntry(sweep->object(), o);
  }

  poradi_T* sweep = nullptr;
};

TEST_F(Sweep, RecordsEntrantsIntoTheLowestFreeSlot) {
  // In the last case the slots hold a, b and c, so the fourth is free when the reset object
  // enters. It still goes there after the erase; cze, usa and pol then fill one to three, and nem
  // takes the fifth.
  const struct {
    const char* name;
    Slots before;
    std::vector<std::string> entrants;
    Slots after;
  } cases[] = {
      {"two into empty slots", {}, {"cze", "usa"}, {"cze", "usa", "", "", ""}},
      {"a sixth entrant changes nothing",
       {},
       {"cze", "usa", "pol", "nem", "belg", "bra"},
       {"cze", "usa", "pol", "nem", "belg"}},
      {"a gap is filled first", {"cze", "", "pol", "", ""}, {"ita", "can"}, {"cze", "ita", "pol", "can", ""}},
      {"any name, twice", {}, {"Marble 7", "Marble 7"}, {"Marble 7", "Marble 7", "", "", ""}},
      {"reset into full slots erases and records nothing",
       {"a", "b", "c", "d", "e"},
       {"!sweeper"},
       {"", "", "", "", ""}},
      {"full, reset, then five",
       {"a", "b", "c", "d", "e"},
       {"!sweeper", "cze", "usa", "pol", "nem", "belg"},
       {"cze", "usa", "pol", "nem", "belg"}},
      {"reset into empty slots records itself", {}, {"!sweeper", "cze", "usa"}, {"sweeper", "cze", "usa", "", ""}},
      {"reset lands in the slot free before it",
       {"a", "b", "c", "", ""},
       {"!sweeper", "cze", "usa", "pol", "nem"},
       {"cze", "usa", "pol", "sweeper", "nem"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All five slots are written, empty ones included, so names recorded by the previous case
    // cannot count as taken in the shared store.
    setSlots(c.before);
    for (const std::string& e : c.entrants) enter(e);
    EXPECT_EQ(slots(), c.after);
  }
}

TEST_F(Sweep, ResetEmptiesTheFiveSlots) {
  setSlots({"cze", "usa", "pol", "nem", "belg"});
  store().SetString("x1", "cze");
  poradi_T::reset();
  EXPECT_EQ(slots(), Slots{});
  EXPECT_EQ(store().GetString("x1"), "cze");  // the finish slots are not its business
}

}  // namespace
