/*
 * Builds standing displays by hand, writes slot codes and points into the store, runs frames and
 * checks which flags are active and what the label says. The first test covers all five places;
 * the others use a single place each for unknown names, emptied slots, overwritten fields and
 * unset references. Flags start shown and the label starts as "label", so an untouched display can
 * be told from an updated one.
 */
#include <gtest/gtest.h>

#include <string>

#include "displays/standings/standing_display.h"
#include "standings_fixture.h"
#include "state/roster.h"

namespace {

using marbles::kRoster;
using marbles::StandingDisplay;
using standingstest::StandingsTest;

class Board : public StandingsTest {
 protected:
  // A display of class C with its sixteen flags (all shown, as built) and its label.
  template <class C>
  C& display() {
    platform::Object root = rt->create(C::kName);
    C& d = root->add<C>();
    // Flags go into the bank in roster order, and shownFlags() depends on that when it turns an
    // index back into a code.
    for (std::size_t i = 0; i < kRoster.size(); ++i) d.bank[i] = rt->create(std::string(kRoster[i]) + "_flag", root);
    // Each call replaces this pointer, so a test with several displays has to save it before
    // building the next one.
    label = &root->add<platform::Label>();
    label->setText("label");
    d.text.bind(root, label);
    return d;
  }
  std::string shownFlags(const StandingDisplay& d) const {
    std::string out;
    for (std::size_t i = 0; i < kRoster.size(); ++i)
      if (d.bank[i]->activeSelf()) standingstest::appendListed(out, kRoster[i]);
    return out;
  }
  std::string allFlags() const {
    std::string out;
    for (std::string_view c : kRoster) standingstest::appendListed(out, c);
    return out;
  }
  platform::Label* label = nullptr;
};

// Each place reads its own slot.
TEST_F(Board, EachPlaceShowsTheRacerOfItsSlot) {
  const char* const inSlot[] = {"cze", "bra", "swe", "ita", "belg"};
  // The values include 0, which must still be shown as "0b", and the largest 32-bit int, which
  // must be printed in full.
  const std::int32_t points[] = {30, 8, 0, 12, 2147483647};
  for (std::size_t k = 0; k < 5; ++k) {
    store().SetString(standingstest::kStandingSlots[k], inSlot[k]);
    store().SetInt(inSlot[k], points[k]);
  }
  struct Shown {
    StandingDisplay* display;
    platform::Label* label;
  };
  std::vector<Shown> places;
  // Braced initializers are evaluated left to right, so display() has already set label when the
  // second member copies it. Each entry therefore keeps the label of its own display.
  places.push_back({&display<marbles::pozice_T1>(), label});
  places.push_back({&display<marbles::Pozice_T2>(), label});
  places.push_back({&display<marbles::Pozice_T3>(), label});
  places.push_back({&display<marbles::Pozice_T4>(), label});
  places.push_back({&display<marbles::Pozice_T5>(), label});
  rt->frame();
  const char* const labels[] = {"30b", "8b", "0b", "12b", "2147483647b"};
  for (std::size_t k = 0; k < places.size(); ++k) {
    SCOPED_TRACE(k + 1);
    EXPECT_EQ(places[k].display->place(), static_cast<int>(k + 1));
    EXPECT_EQ(places[k].display->a, inSlot[k]);
    EXPECT_EQ(shownFlags(*places[k].display), inSlot[k]);
    EXPECT_EQ(places[k].label->text(), labels[k]);
  }
}

TEST_F(Board, ANameThatIsNoRacerChangesNothing) {
  const struct {
    const char* name;
    const char* slot;
  } cases[] = {
      {"empty slot", ""},
      {"the reset object's name", "sweeper"},
      {"another case", "BRA"},
      {"trailing space", "bra "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto& d = display<marbles::Pozice_T2>();
    store().SetString("y2", c.slot);
    rt->frame();
    EXPECT_EQ(d.a, c.slot);
    EXPECT_EQ(shownFlags(d), allFlags());  // as the scene built them
    EXPECT_EQ(label->text(), "label");
    // The display is taken down before the next case builds another one that reads the same slot.
    d.self().destroy();
    rt->frame();
  }
}

TEST_F(Board, KeepsTheLastRacerWhenItsSlotEmptiesAndFollowsPoints) {
  auto& d = display<marbles::Pozice_T3>();
  store().SetString("y3", "gre");
  store().SetInt("gre", 4);
  rt->frame();
  ASSERT_EQ(label->text(), "4b");
  store().SetInt("gre", 9);
  rt->frame();
  EXPECT_EQ(label->text(), "9b");
  store().SetString("y3", "");
  // Points change in the same frame in which the slot empties. The label must stay at "9b" and not
  // become "11b": without a racer in the slot, the last one's points are no longer followed.
  store().SetInt("gre", 11);
  rt->frame();
  EXPECT_EQ(shownFlags(d), "gre");
  EXPECT_EQ(label->text(), "9b");
}

// The store unchanged, a code written over the slot's is read over again, and a label written by
// someone else shows the points again.
TEST_F(Board, ReadsTheSlotAgainAfterItsCodeIsWritten) {
  auto& d = display<marbles::Pozice_T2>();
  store().SetString("y2", "gre");
  store().SetInt("gre", 4);
  store().SetInt("spa", 7);
  rt->frame();
  ASSERT_EQ(label->text(), "4b");
  // Both the code and the label are put out of step while the store stays as it was, so a display
  // that acted only on store changes would leave "spa" and "other" standing.
  d.a = "spa";
  label->setText("other");
  rt->frame();
  EXPECT_EQ(d.a, "gre");
  EXPECT_EQ(shownFlags(d), "gre");
  EXPECT_EQ(label->text(), "4b");
}

TEST_F(Board, GettsOnlyReadsTheSlot) {
  auto& d = display<marbles::pozice_T1>();
  store().SetString("y1", "can");
  // The operation is invoked by name and no frame runs, so the code is read while flags and label
  // keep their built state.
  ASSERT_TRUE(rt->invoke(d, "getts"));
  EXPECT_EQ(d.a, "can");
  EXPECT_EQ(shownFlags(d), allFlags());
  EXPECT_EQ(label->text(), "label");
}

TEST_F(Board, UnsetLabelIsReportedAfterTheFlags) {
  auto& d = display<marbles::Pozice_T4>();
  // With no label bound, the frame must still switch the flags first and then report the missing
  // reference once.
  d.text.bind({}, nullptr);
  store().SetString("y4", "spa");
  rt->frame();
  EXPECT_EQ(shownFlags(d), "spa");
  EXPECT_EQ(errors("text"), 1);
}

TEST_F(Board, UnsetFlagAbandonsTheFrameBeforeTheLabel) {
  auto& d = display<marbles::Pozice_T5>();
  // "swe" is at index 15, beyond the gap at 4. Flags 0 to 3 are therefore hidden before the frame
  // stops, while those from 5 on stay shown and the label is not reached.
  d.bank[4] = platform::Object{};  // "belg" left unset
  store().SetString("y5", "swe");
  store().SetInt("swe", 6);
  rt->frame();
  // Written up to the gap, untouched after it.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(d.bank[i]->activeSelf()) << kRoster[i];
  for (std::size_t i = 5; i < kRoster.size(); ++i) EXPECT_TRUE(d.bank[i]->activeSelf()) << kRoster[i];
  EXPECT_EQ(label->text(), "label");
  EXPECT_EQ(errors("belg"), 1);
}

}  // namespace
