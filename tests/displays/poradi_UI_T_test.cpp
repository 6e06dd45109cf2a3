#include <gtest/gtest.h>

#include <string>

#include "displays/places.h"
#include "displays_fixture.h"

namespace gametest {
namespace {

using marbles::FinishSlotDisplay;

class PanelTest : public GameTest {
 protected:
  std::vector<FinishSlotDisplay*> panel() {
    return {&place<marbles::poradi_UI_T1>("panel1"), &place<marbles::poradi_UI_T2>("panel2"),
            &place<marbles::poradi_UI_T3>("panel3")};
  }
};

// The panel follows its slots every frame without being called; a slot that becomes empty or
// foreign leaves the last flag shown, and a code written over a place's slot is read over again.
TEST_F(PanelTest, EachPlaceFollowsItsSlotEveryFrame) {
  const std::vector<FinishSlotDisplay*> places = panel();
  const struct {
    const char* step;
    std::array<const char*, 3> slots;  // nullptr: left as it is
    bool erase;
    const char* code;                  // written into every place's code before the frame
    std::array<const char*, 3> shown;  // "" for the flags as built (all shown)
  } steps[] = {
      {"empty slots", {nullptr, nullptr, nullptr}, false, nullptr, {"", "", ""}},
      {"second place written", {nullptr, "usa", nullptr}, false, nullptr, {"", "usa", ""}},
      {"all three", {"cze", "usa", "pol"}, false, nullptr, {"cze", "usa", "pol"}},
      {"a slot changes", {nullptr, "swe", nullptr}, false, nullptr, {"cze", "swe", "pol"}},
      {"codes written over the slots", {nullptr, nullptr, nullptr}, false, "rak", {"cze", "swe", "pol"}},
      {"no racer codes", {"CZE", "sweeper", " pol"}, false, nullptr, {"cze", "swe", "pol"}},
      {"slots erased", {nullptr, nullptr, nullptr}, true, nullptr, {"cze", "swe", "pol"}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    if (s.erase) store().DeleteAll();
    if (s.code)
      for (FinishSlotDisplay* p : places) p->a = s.code;
    for (std::size_t k = 0; k < 3; ++k)
      if (s.slots[k]) store().SetString(marbles::FinishSlotKey(static_cast<int>(k + 1)), s.slots[k]);
    rt->frame();
    for (std::size_t k = 0; k < 3; ++k) {
      EXPECT_EQ(places[k]->place(), static_cast<int>(k + 1));
      EXPECT_EQ(places[k]->a, store().GetString(marbles::FinishSlotKey(static_cast<int>(k + 1))));
      EXPECT_EQ(flags(places[k]->bank), *s.shown[k] ? only(s.shown[k]) : all('1')) << "place " << k + 1;
    }
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

// getts of every panel place reads its slot at once (the next frame would read it anyway).
TEST_F(PanelTest, GettsReadsTheSlot) {
  const std::vector<FinishSlotDisplay*> places = panel();
  const char* const racers[] = {"rak", "skv", "gre"};
  for (std::size_t k = 0; k < 3; ++k) {
    store().SetString(marbles::FinishSlotKey(static_cast<int>(k + 1)), racers[k]);
    EXPECT_TRUE(rt->invoke(*places[k], "getts"));
    EXPECT_EQ(places[k]->a, racers[k]);
    EXPECT_EQ(flags(places[k]->bank), all('1'));
  }
}

}  // namespace
}  // namespace gametest
