#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "race_fixture.h"

namespace gametest {
namespace {

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// A whole race from an empty store: each entrant takes the next place; the ninth changes nothing.
TEST_F(FinishLineTest, EntrantsTakeTheNextPlaceAndThePodiumPlacesScore) {
  Podium p = buildPodium();
  store().SetInt("usa", 7);
  EXPECT_FALSE(p.finish->activeSelf());
  EXPECT_TRUE(p.start->activeSelf());
  const struct {
    const char* racer;
    const char* slots;
    std::int32_t points;  // the racer's total afterwards
    const char* markers;
    bool finishShown;
  } steps[] = {
      {"cze", "cze,,,,,,,", 5, "1000", false},
      {"usa", "cze,usa,,,,,,", 10, "1100", false},
      {"pol", "cze,usa,pol,,,,,", 1, "1110", true},
      {"nem", "cze,usa,pol,nem,,,,", 0, "1111", true},
      {"belg", "cze,usa,pol,nem,belg,,,", 0, "1111", true},
      {"bra", "cze,usa,pol,nem,belg,bra,,", 0, "1111", true},
      {"cro", "cze,usa,pol,nem,belg,bra,cro,", 0, "1111", true},
      {"ita", "cze,usa,pol,nem,belg,bra,cro,ita", 0, "1111", true},
      {"can", "cze,usa,pol,nem,belg,bra,cro,ita", 0, "1111", true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.racer);
    enter(p, s.racer);
    EXPECT_EQ(slots(), s.slots);
    EXPECT_EQ(store().GetInt(s.racer), s.points);
    EXPECT_EQ(markers(p), s.markers);
    EXPECT_EQ(p.finish->activeSelf(), s.finishShown);
    EXPECT_TRUE(p.start->activeSelf());
  }
  EXPECT_EQ(p.line->x[7], "ita");
  const std::int32_t totals[] = {5, 10, 1};
  for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(p.line->score[k], totals[k]);

  // Each refresh read the slot written just before it; the flags follow at the next frame.
  const char* const podium[] = {"cze", "usa", "pol", "nem"};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(p.places()[k]->a, podium[k]);
  EXPECT_TRUE(p.confetti->activeSelf());
  EXPECT_TRUE(p.third->finishbutton->activeSelf());
  EXPECT_FALSE(p.third->finishbuttonT->activeSelf());
  rt->frame();
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(flags(p.places()[k]->bank), only(podium[k])) << podium[k];
  EXPECT_EQ(flags(p.first->bank1), only("cze"));
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

// The store is the record: slots left from before decide the place.
TEST_F(FinishLineTest, TheLowestFreeSlotOfTheStoreIsTaken) {
  const struct {
    const char* name;
    std::map<std::string, std::string> before;
    const char* slots;
    std::int32_t points;
    const char* markers;
    const char* refreshed;  // a of the refreshed podium place, in place order
  } cases[] = {
      {"three left over", {{"x1", "a"}, {"x2", "b"}, {"x3", "c"}}, "a,b,c,swi,,,,", 0, "0001", ",,,swi"},
      {"a gap at two", {{"x1", "a"}, {"x3", "c"}}, "a,swi,c,,,,,", 3, "0100", ",swi,,"},
      {"only the second", {{"x2", "b"}}, "swi,b,,,,,,", 5, "1000", "swi,,,"},
      {"a gap at eight",
       {{"x1", "a"}, {"x2", "b"}, {"x3", "c"}, {"x4", "d"}, {"x5", "e"}, {"x6", "f"}, {"x7", "g"}},
       "a,b,c,d,e,f,g,swi",
       0,
       "0000",
       ",,,"},
      {"all taken",
       {{"x1", "a"}, {"x2", "b"}, {"x3", "c"}, {"x4", "d"}, {"x5", "e"}, {"x6", "f"}, {"x7", "g"}, {"x8", "h"}},
       "a,b,c,d,e,f,g,h",
       0,
       "0000",
       ",,,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store().DeleteAll();
    for (const auto& [k, v] : c.before) store().SetString(k, v);
    Podium p = buildPodium();
    enter(p, "swi");
    EXPECT_EQ(slots(), c.slots);
    EXPECT_EQ(store().GetInt("swi"), c.points);
    EXPECT_EQ(markers(p), c.markers);
    std::string refreshed;
    for (std::size_t k = 0; k < 4; ++k) refreshed.append(k ? "," : "").append(p.places()[k]->a);
    EXPECT_EQ(refreshed, c.refreshed);
    destroyPodium(p);
  }
  EXPECT_EQ(errors(), 0) << dumpLogs();
}

// Points are 32-bit: a total that would pass the limit is held at the limit.
TEST_F(FinishLineTest, PointsNearTheLimitSaturate) {
  const struct {
    std::int32_t stored;
    int place;
    std::int32_t total;
  } cases[] = {
      {kMax, 1, kMax},         {kMax - 4, 1, kMax}, {kMax - 5, 1, kMax},
      {kMax - 6, 1, kMax - 1}, {kMax - 2, 2, kMax}, {kMax - 3, 2, kMax},
      {kMax, 3, kMax},         {kMax - 1, 3, kMax}, {-10, 1, -5},  // a value no game path writes: plain addition
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " at place " + std::to_string(c.place));
    takeSlotsBefore(c.place);
    store().SetInt("gre", c.stored);
    Podium p = buildPodium();
    enter(p, "gre");
    EXPECT_EQ(store().GetInt("gre"), c.total);
    EXPECT_EQ(p.line->score[static_cast<std::size_t>(c.place - 1)], c.total);
    destroyPodium(p);
  }
  EXPECT_EQ(marbles::addPoints(std::numeric_limits<std::int32_t>::min(), 5),
            std::numeric_limits<std::int32_t>::min() + 5);
}

TEST_F(FinishLineTest, EveryEntryCountsWhateverItsName) {
  const struct {
    const char* name;
    std::vector<const char*> entrants;
    const char* slots;
    std::map<std::string, std::int32_t> points;
  } cases[] = {
      {"the same racer twice", {"cze", "cze"}, "cze,cze,,,,,,", {{"cze", 8}}},
      {"a name outside the roster", {"sweeper", "usa"}, "sweeper,usa,,,,,,", {{"sweeper", 5}, {"usa", 3}}},
      {"a code in another case", {"CZE"}, "CZE,,,,,,,", {{"CZE", 5}, {"cze", 0}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    store().DeleteAll();
    Podium p = buildPodium();
    for (const char* e : c.entrants) enter(p, e);
    EXPECT_EQ(slots(), c.slots);
    for (const auto& [k, v] : c.points) EXPECT_EQ(store().GetInt(k), v) << k;
    rt->frame();  // a foreign winner leaves the podium flags as built
    if (!marbles::isRacerCode(c.entrants[0])) {
      EXPECT_EQ(flags(p.first->bank), all('1'));
    }
    destroyPodium(p);
  }
}

// A scene without the podium root: the set-up reports it and stops; the award still works and
// only showing "check/finish" at place 3 fails.
TEST_F(FinishLineTest, WithoutThePodiumRootTheAwardStillWorks) {
  Podium p = buildPodium(false);
  EXPECT_EQ(errors("ScoreManagerfinale on 'finishline', field 'finish_p'"), 1) << dumpLogs();
  for (const char* r : {"cze", "usa", "pol", "nem"}) enter(p, r);
  EXPECT_EQ(slots(), "cze,usa,pol,nem,,,,");
  EXPECT_EQ(store().GetInt("pol"), 1);
  EXPECT_EQ(markers(p), "1111");
  EXPECT_EQ(p.third->a, "pol");
  EXPECT_EQ(p.fourth->a, "nem");
  EXPECT_EQ(errors("ScoreManagerfinale on 'finishline', field 'finish'"), 1) << dumpLogs();
  EXPECT_EQ(errors(), 2);
}

// An unset reference ends that entry's award where it is used; what came before stands.
TEST_F(FinishLineTest, AnUnsetReferenceEndsTheAwardWhereItIsUsed) {
  const struct {
    const char* field;
    int place;
    std::int32_t points;  // the entrant's points afterwards
  } cases[] = {
      {"x_1", 1, 0},     // the marker comes before the points
      {"getts2", 2, 3},  // the refresh comes after slot and points
      {"getts4", 4, 0},  // its object is gone
      {"x_3", 3, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    logs.clear();
    takeSlotsBefore(c.place);
    Podium p = buildPodium();
    const std::string field = c.field;
    if (field.starts_with("x_")) p.line->x_[static_cast<std::size_t>(c.place - 1)] = platform::Object{};
    if (field == "getts2") p.line->getts2.bind({}, nullptr);
    if (field == "getts4") p.fourth->object()->destroy();
    rt->frame();
    enter(p, "por");
    EXPECT_EQ(store().GetString(marbles::FinishSlotKey(c.place)), "por");
    EXPECT_EQ(store().GetInt("por"), c.points);
    EXPECT_EQ(errors("field '" + field + "'"), 1) << dumpLogs();
    EXPECT_EQ(p.finish->activeSelf(), false);  // place 3 never got that far
    destroyPodium(p);
  }
}

// A fault inside a podium's refresh is reported with the podium's own field, so the scene
// author is sent to the podium and not the finish line; the award ends there as for any fault.
TEST_F(FinishLineTest, AFaultInsideAPodiumRefreshNamesThePodiumField) {
  const struct {
    int place;
    const char* reported;  // the whole location of the fault
  } cases[] = {
      {1,
       "ScoreManagerfinale on 'finishline', field 'getts': its getts met a fault: poradi on 'place1', field 'confet'"},
      {3,
       "ScoreManagerfinale on 'finishline', field 'getts3': its getts met a fault: poradi3 on 'place3', field "
       "'finishbutton'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    logs.clear();
    takeSlotsBefore(c.place);
    Podium p = buildPodium();
    p.first->confet = platform::Object{};
    p.third->finishbutton = platform::Object{};
    enter(p, "can");
    EXPECT_EQ(errors(c.reported), 1) << dumpLogs();
    EXPECT_EQ(errors(), 1) << dumpLogs();
    const auto k = static_cast<std::size_t>(c.place - 1);
    EXPECT_EQ(p.places()[k]->a, "can");  // the refresh read its slot before the fault
    EXPECT_EQ(store().GetInt("can"), c.place == 1 ? 5 : 1);
    EXPECT_FALSE(p.finish->activeSelf());  // the step that met the fault goes no further
    destroyPodium(p);
  }
}

}  // namespace
}  // namespace gametest
