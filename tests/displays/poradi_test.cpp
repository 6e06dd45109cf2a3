/*
 * Drives the podium places through the runtime: a test writes finish slots to the store, invokes
 * getts by name, runs a frame and reads back the flags. The field `a` links the two halves, since
 * getts fills it from the slot and the next frame selects flags by it. That order matters: a slot
 * written without a getts after it changes nothing on show. The first place also switches on
 * confetti and the third picks between two finish buttons, both inside getts, so these are checked
 * before any frame runs.
 */
#include <gtest/gtest.h>

#include <string>

#include "displays/places.h"
#include "displays_fixture.h"

namespace gametest {
namespace {

using marbles::FinishSlotDisplay;

class PodiumTest : public GameTest {
 protected:
  // The first place with its second bank and its confetti (hidden, as built).
  marbles::poradi& first() {
    marbles::poradi& p = place<marbles::poradi>("place1");
    fillBank(p.bank1, p.object(), "1");
    p.confet = rt->create("confetti");
    p.confet->setActive(false);
    return p;
  }
  // The two buttons are created apart from the place, not under it, so destroying the place does
  // not stand for destroying them.
  marbles::poradi3& third() {
    marbles::poradi3& p = place<marbles::poradi3>("place3");
    p.finishbutton = rt->create("finishbutton");
    p.finishbuttonT = rt->create("finishbuttonT");
    return p;
  }
};

// Each place reads only its own slot, only in getts; the flags follow at the next frame.
TEST_F(PodiumTest, GettsReadsTheSlotAndTheFlagsFollowFromTheNextFrame) {
  // The array order is the place order: index k holds place k + 1, which reads slot k + 1.
  FinishSlotDisplay* places[] = {&first(), &place<marbles::poradi2>("place2"), &third(),
                                 &place<marbles::poradi4>("place4")};
  const char* const racers[] = {"ita", "cze", "swe", "belg"};
  for (std::size_t k = 0; k < 4; ++k) store().SetString(marbles::FinishSlotKey(static_cast<int>(k + 1)), racers[k]);
  // The slots are already filled here, so a frame that leaves `a` empty shows that the podium does
  // not read them by itself.
  rt->frame();
  for (FinishSlotDisplay* p : places) {
    EXPECT_EQ(p->a, "");
    EXPECT_EQ(flags(p->bank), all('1'));  // no refresh yet: the podium as built
  }
  for (std::size_t k = 0; k < 4; ++k) {
    SCOPED_TRACE(racers[k]);
    EXPECT_EQ(places[k]->place(), static_cast<int>(k + 1));
    EXPECT_TRUE(rt->invoke(*places[k], "getts"));
    EXPECT_EQ(places[k]->a, racers[k]);
    EXPECT_EQ(flags(places[k]->bank), all('1'));  // a refresh never selects
  }
  rt->frame();
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(flags(places[k]->bank), only(racers[k])) << racers[k];

  // A later slot change shows only after the next refresh.
  store().SetString("x2", "bra");
  // Without a getts, two frames still show the old racer, unlike the panel places, which read
  // their slots on every frame.
  rt->frames(2);
  EXPECT_EQ(flags(places[1]->bank), only("cze"));
  rt->invoke(*places[1], "getts");
  rt->frame();
  EXPECT_EQ(flags(places[1]->bank), only("bra"));
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

TEST_F(PodiumTest, AnEmptyOrForeignSlotEmptiesATheFlagsStay) {
  // Near misses as well as the empty slot: "sweeper" starts with a racer code and "ITA" differs
  // from the shown one only in case. `a` takes each text as it stands, but none selects a flag.
  const char* const values[] = {"", "sweeper", "ITA"};
  for (const char* value : values) {
    SCOPED_TRACE(std::string("'") + value + "'");
    auto& p = place<marbles::poradi2>("place2");
    // A real selection comes first, so that there is one to keep; otherwise the flags would just
    // be as built, all shown.
    store().SetString("x2", "ita");
    rt->invoke(p, "getts");
    rt->frame();
    store().SetString("x2", value);
    rt->invoke(p, "getts");
    rt->frame();
    EXPECT_EQ(p.a, value);
    EXPECT_EQ(flags(p.bank), only("ita"));
    p.object()->destroy();
    rt->frame();
  }
}

TEST_F(PodiumTest, TheWinnerShowsInBothBanksWithConfetti) {
  const struct {
    const char* x1;
    // "ita" is at roster index 7, hence the eighth character. A foreign name leaves both banks as
    // built.
    const char* flags;  // both banks
  } cases[] = {{"ita", "0000000100000000"}, {"sweeper", "1111111111111111"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x1);
    marbles::poradi& p = first();
    store().SetString("x1", c.x1);
    rt->invoke(p, "getts");
    EXPECT_EQ(p.a, c.x1);
    EXPECT_TRUE(p.confet->activeSelf());  // during the call, also for a foreign name
    rt->frame();
    EXPECT_EQ(flags(p.bank), c.flags);
    EXPECT_EQ(flags(p.bank1), c.flags);
    p.object()->destroy();
    rt->frame();
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

TEST_F(PodiumTest, UnsetConfettiIsReportedAfterTheSlotIsRead) {
  marbles::poradi& p = first();
  p.confet = platform::Object{};
  store().SetString("x1", "pol");
  // The missing confetti is logged and ends up as one error, but `a` was set before it was needed,
  // so the next frame still selects the flag in both banks.
  rt->invoke(p, "getts");
  EXPECT_EQ(errors("field 'confet'"), 1) << dumpLogs();
  EXPECT_EQ(p.a, "pol");
  rt->frame();
  EXPECT_EQ(flags(p.bank), only("pol"));
  EXPECT_EQ(flags(p.bank1), only("pol"));
}

// A value of 1 shows finishbuttonT, 0 or a missing flag shows finishbutton, and any other value
// leaves both as they were. The handling lists also fix the order, finishbutton first, and show
// that writing a state a button already has runs nothing.
TEST_F(PodiumTest, TheThirdPlacePicksTheFinishButtonByTheTournamentFlag) {
  const struct {
    const char* name;
    bool set;
    std::int32_t t;
    bool fbBefore, fbTBefore;
    bool fb, fbT;
    std::vector<std::string> handled;  // enable handling, in order
  } cases[] = {
      {"tournament", true, 1, true, false, false, true, {"fb:off", "fbT:on"}},
      {"free play", true, 0, false, true, true, false, {"fb:on", "fbT:off"}},
      {"flag missing", false, 0, false, true, true, false, {"fb:on", "fbT:off"}},
      {"tournament, already shown", true, 1, false, true, false, true, {}},
      {"other value", true, 2, true, false, true, false, {}},
      {"negative value", true, -1, false, true, false, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The store outlives each case. Without this, "flag missing" would read the 1 that the case
    // before it writes near its end.
    store().DeleteAll();
    store().SetString("x3", "gre");
    if (c.set) store().SetInt("t_", c.t);
    marbles::poradi3& p = third();
    spyOn(p.finishbutton.object(), "fb");
    spyOn(p.finishbuttonT.object(), "fbT");
    p.finishbutton->setActive(c.fbBefore);
    p.finishbuttonT->setActive(c.fbTBefore);
    // Setting the starting states may itself run the spies, so the journal is emptied to leave
    // only what getts causes.
    takeJournal();
    rt->invoke(p, "getts");
    EXPECT_EQ(p.a, "gre");
    EXPECT_EQ(p.tx, c.t);
    EXPECT_EQ(p.finishbutton->activeSelf(), c.fb);
    EXPECT_EQ(p.finishbuttonT->activeSelf(), c.fbT);
    EXPECT_EQ(takeJournal(), c.handled);
    // A later change of the flag does not reach the buttons until the next refresh.
    store().SetInt("t_", c.t == 1 ? 0 : 1);
    rt->frame();
    EXPECT_EQ(p.finishbutton->activeSelf(), c.fb);
    p.object()->destroy();
    p.finishbutton->destroy();
    p.finishbuttonT->destroy();
    rt->frame();
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

// finishbutton is written first. If it is unset, finishbuttonT is never reached and keeps its
// state; if finishbuttonT is unset, finishbutton has already changed, as in "1-" to "0-" for the
// tournament. With the value 2 neither is written, so even two unset buttons raise no error.
TEST_F(PodiumTest, AnUnsetFinishButtonStopsTheRefreshAtTheFirstWriteThatNeedsIt) {
  // Button states as '1'/'0', '-' for unset; built so that any write would show.
  const struct {
    const char* name;
    std::int32_t t;
    const char* built;  // finishbutton, finishbuttonT
    const char* after;
    const char* field;  // the reported one; "" for none
  } cases[] = {
      {"free-play button, tournament", 1, "-0", "-0", "finishbutton"},
      {"free-play button, free play", 0, "-1", "-1", "finishbutton"},
      {"tournament button, tournament", 1, "1-", "0-", "finishbuttonT"},
      {"tournament button, free play", 0, "0-", "1-", "finishbuttonT"},
      {"both, other value", 2, "--", "--", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors are counted for one case at a time, so those of the case before must go.
    logs.clear();
    store().SetString("x3", "spa");
    store().SetInt("t_", c.t);
    marbles::poradi3& p = third();
    platform::ObjectRef* buttons[] = {&p.finishbutton, &p.finishbuttonT};
    for (std::size_t i = 0; i < 2; ++i) {
      if (c.built[i] == '-')
        *buttons[i] = platform::Object{};
      else
        (*buttons[i])->setActive(c.built[i] == '1');
    }
    rt->invoke(p, "getts");
    EXPECT_EQ(p.a, "spa");
    EXPECT_EQ(p.tx, c.t);
    std::string after;
    for (platform::ObjectRef* b : buttons) after += !*b ? '-' : (*b)->activeSelf() ? '1' : '0';
    EXPECT_EQ(after, c.after);
    // The total is checked as well as the named field, so a second error from the other button
    // would fail the case.
    EXPECT_EQ(errors(), *c.field ? 1 : 0) << dumpLogs();
    if (*c.field) {
      EXPECT_EQ(errors(std::string("field '") + c.field + "'"), 1) << dumpLogs();
    }
    p.object()->destroy();
    rt->frame();
  }
}

}  // namespace
}  // namespace gametest
