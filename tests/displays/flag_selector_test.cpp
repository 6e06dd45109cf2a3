#include <gtest/gtest.h>

#include <string>

#include "displays/places.h"
#include "displays_fixture.h"

namespace gametest {
namespace {

using marbles::poradi;
using marbles::poradi2;

class FlagSelectorTest : public GameTest {};

TEST_F(FlagSelectorTest, EveryCodeShowsItsFlagAndHidesTheOtherFifteen) {
  const std::string builtStates[] = {all('1'), all('0'), "1010101010101010"};
  for (std::string_view code : kRoster) {
    for (const std::string& built : builtStates) {
      SCOPED_TRACE(std::string(code) + " from " + built);
      poradi2& one = place<poradi2>("one");
      poradi& two = place<poradi>("two");
      fillBank(two.bank1, two.object(), "1");
      setFlags(one.bank, built);
      setFlags(two.bank, built);
      setFlags(two.bank1, built);
      one.a = two.a = std::string(code);
      rt->frame();
      EXPECT_EQ(flags(one.bank), only(code));
      EXPECT_EQ(flags(two.bank), only(code));
      EXPECT_EQ(flags(two.bank1), only(code));
      one.object()->destroy();
      two.object()->destroy();
      rt->frame();
    }
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

TEST_F(FlagSelectorTest, AValueThatIsNoRacerCodeWritesNothing) {
  const char* const values[] = {"", "CZE", "cze ", " cze", "Cze", "belg1", "czech", "x1", "first"};
  for (const char* value : values) {
    SCOPED_TRACE(std::string("'") + value + "'");
    poradi2& never = place<poradi2>("never");  // no code selected yet: the states as built
    setFlags(never.bank, "1100110011001100");
    never.bank[15] = platform::Object{};       // unnoticed: a non-code touches no reference
    poradi2& after = place<poradi2>("after");  // the last selection stays
    after.a = "ita";
    rt->frame();
    never.a = after.a = value;
    rt->frames(2);
    EXPECT_EQ(flags(never.bank), "110011001100110-");
    EXPECT_EQ(flags(after.bank), only("ita"));
    EXPECT_FALSE(marbles::FlagSelector{&after.bank}.Select(value));
    never.object()->destroy();
    after.object()->destroy();
    rt->frame();
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

// Codes and non-codes in turn, each asked twice: a non-code leaves the last selection as it
// is, whatever came before it, and a code after it is selected.
TEST_F(FlagSelectorTest, NonCodesInTurnWithCodesLeaveTheLastSelection) {
  poradi2& p = place<poradi2>("p");
  setFlags(p.bank, all('1'));
  const marbles::FlagSelector selector{&p.bank};
  const struct {
    const char* code;
    bool selects;
    std::string flags;
  } steps[] = {
      {"", false, all('1')},      {"ita", true, only("ita")}, {"", false, only("ita")},
      {"x1", false, only("ita")}, {"swe", true, only("swe")}, {"x1", false, only("swe")},
      {"ita", true, only("ita")}, {"x1", false, only("ita")}, {"", false, only("ita")},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(std::string("'") + s.code + "'");
    for (int asked = 0; asked < 2; ++asked) {
      EXPECT_EQ(selector.Select(s.code), s.selects);
      EXPECT_EQ(flags(p.bank), s.flags);
    }
  }
}

TEST_F(FlagSelectorTest, TheSelectionIsForcedBackOnEveryFrame) {
  poradi2& p = place<poradi2>("p");
  p.a = "ita";
  rt->frame();
  setFlags(p.bank, all('1'));   // another component shows everything...
  p.bank[7]->setActive(false);  // ...and hides the selected flag
  rt->frame();
  EXPECT_EQ(flags(p.bank), only("ita"));
  EXPECT_TRUE(marbles::FlagSelector{&p.bank}.Select("swe"));
  EXPECT_EQ(flags(p.bank), only("swe"));
}

// A selection that has settled is still forced back after any change since: to a flag's state,
// to the bank's wiring, or to the objects that are left; a flag that is gone is reported on
// every frame from the one where it reads unset.
TEST_F(FlagSelectorTest, ASettledSelectionStillAnswersEveryChange) {
  const struct {
    const char* name;
    void (*disturb)(engine::Runtime&, poradi2&);
    const char* flags;
    int errors;
  } cases[] = {
      {"the shown flag hidden", [](engine::Runtime&, poradi2& p) { p.bank[7]->setActive(false); }, "0000000100000000",
       0},
      {"another flag shown", [](engine::Runtime&, poradi2& p) { p.bank[2]->setActive(true); }, "0000000100000000", 0},
      {"a flag wired to a new object",
       [](engine::Runtime& runtime, poradi2& p) { p.bank[3] = runtime.create("spare", p.object()); },
       "0000000100000000", 0},
      {"the shown flag wired as a copy of another reference",
       [](engine::Runtime&, poradi2& p) { p.bank[7] = p.bank[2]; }, "0010000100000000", 0},
      {"a flag wired elsewhere and back",
       [](engine::Runtime& runtime, poradi2& p) {
         const platform::Object was = p.bank[3].object();
         p.bank[3] = runtime.create("spare", p.object());
         p.bank[3] = was;
       },
       "0000000100000000", 0},
      {"a flag unset", [](engine::Runtime&, poradi2& p) { p.bank[4] = platform::Object{}; }, "0000-00100000000", 2},
      {"a flag destroyed", [](engine::Runtime&, poradi2& p) { p.bank[9]->destroy(); }, "000000010-000000", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    poradi2& p = place<poradi2>("p");
    p.a = "ita";
    rt->frames(3);
    ASSERT_EQ(flags(p.bank), only("ita"));
    c.disturb(*rt, p);
    rt->frames(2);
    EXPECT_EQ(flags(p.bank), c.flags);
    EXPECT_EQ(errors(), c.errors) << dumpLogs();
    p.object()->destroy();
    rt->frame();
  }
}

// One object in two slots is switched off and on by every application, and so runs its
// enable handling on every frame, however long the selection stays.
TEST_F(FlagSelectorTest, OneObjectInTwoSlotsRunsItsHandlingOnEveryFrame) {
  poradi2& p = place<poradi2>("p");
  p.bank[1] = p.bank[0].object();
  spyOn(p.bank[0].object(), "shared");
  p.a = "usa";
  rt->frames(3);
  takeJournal();
  rt->frames(2);
  std::vector<std::string> handled;
  for (const std::string& j : takeJournal())
    if (j.ends_with(":on") || j.ends_with(":off")) handled.push_back(j);
  EXPECT_EQ(handled, (std::vector<std::string>{"shared:off", "shared:on", "shared:off", "shared:on"}));
}

// Only real changes run enable handling, in roster order, the new flag at its own place.
TEST_F(FlagSelectorTest, OnlyRealChangesRunEnableHandlingInRosterOrder) {
  const struct {
    const char* from;
    const char* to;
    std::vector<std::string> handled;
  } cases[] = {
      {"cze", "usa", {"cze:off", "usa:on"}},
      {"swe", "cze", {"cze:on", "swe:off"}},
      {"ita", "ita", {}},
      {"gre", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    poradi2& p = place<poradi2>("p");
    for (std::size_t i = 0; i < kRoster.size(); ++i) spyOn(p.bank[i].object(), std::string(kRoster[i]));
    p.a = c.from;
    rt->frame();
    takeJournal();
    p.a = c.to;
    rt->frame();
    std::vector<std::string> handled;
    for (const std::string& j : takeJournal())
      if (j.ends_with(":on") || j.ends_with(":off")) handled.push_back(j);
    EXPECT_EQ(handled, c.handled);
    p.object()->destroy();
    rt->frame();
  }
}

// An unset flag ends the application at that flag: the flags before it are written, the rest
// (for poradi with a gap in its first bank, the whole second bank) keep their states.
TEST_F(FlagSelectorTest, AnUnsetFlagEndsTheApplicationThere) {
  const struct {
    const char* name;
    int gapFirst;   // -1: none
    int gapSecond;  // -1: none
    const char* code;
    const char* first;
    const char* second;
  } cases[] = {
      {"gap before the code", 5, -1, "usa", "01000-1111111111", "1111111111111111"},
      {"gap after the code", 12, -1, "usa", "010000000000-111", "1111111111111111"},
      {"gap at the code", 1, -1, "usa", "0-11111111111111", "1111111111111111"},
      {"gap at the last flag", 15, -1, "swe", "000000000000000-", "1111111111111111"},
      {"gap in the second bank", -1, 3, "cro", "0000001000000000", "000-111111111111"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.clear();
    poradi& p = place<poradi>("p");
    fillBank(p.bank1, p.object(), "1");
    if (c.gapFirst >= 0) p.bank[static_cast<std::size_t>(c.gapFirst)] = platform::Object{};
    if (c.gapSecond >= 0) p.bank1[static_cast<std::size_t>(c.gapSecond)]->destroy();  // gone reads as unset
    rt->frame();
    p.a = c.code;
    rt->frame();
    EXPECT_EQ(flags(p.bank), c.first);
    EXPECT_EQ(flags(p.bank1), c.second);
    EXPECT_EQ(errors("poradi on 'p'"), 1) << dumpLogs();
    rt->frame();  // the next frame starts again from the first flag and stops at the same place
    EXPECT_EQ(errors("poradi on 'p'"), 2);
    p.object()->destroy();
    rt->frame();
  }
}

TEST_F(FlagSelectorTest, OneObjectInTwoSlotsIsDecidedByTheLaterSlot) {
  poradi2& p = place<poradi2>("p");
  p.bank[1] = p.bank[0].object();  // cze's flag also wired as usa's
  const struct {
    const char* code;
    bool shared;
  } cases[] = {{"cze", false}, {"usa", true}, {"pol", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    p.a = c.code;
    rt->frame();
    EXPECT_EQ(p.bank[0]->activeSelf(), c.shared);
  }
}

}  // namespace
}  // namespace gametest
