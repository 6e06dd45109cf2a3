#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "state/keys.h"
#include "state/roster.h"

namespace {

// A code is matched as a whole, case-sensitive string: near misses are no racer.
TEST(Roster, CodesAreMatchedWholeAndCaseSensitive) {
  const struct {
    std::string_view value;
    int index;
  } cases[] = {
      {"cze", 0},    {"usa", 1},   {"belg", 4}, {"ita", 7},   {"swe", 15}, {"", -1},      {"CZE", -1},  {"Cze", -1},
      {"cze ", -1},  {" cze", -1}, {"cz", -1},  {"czee", -1}, {"bel", -1}, {"belg1", -1}, {"cze1", -1}, {"x1", -1},
      {"first", -1}, {"t_", -1},   {"xze", -1}, {"cxe", -1},  {"czx", -1}, {"ita", 7},    {"itx", -1},  {"bxlg", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "'" << c.value << "'");
    EXPECT_EQ(marbles::rosterIndex(c.value), c.index);
    EXPECT_EQ(marbles::isRacerCode(c.value), c.index >= 0);
  }
  // A code embedded in a longer buffer is compared by its own length only.
  const std::string buffer = "czech";
  EXPECT_EQ(marbles::rosterIndex(std::string_view(buffer).substr(0, 3)), 0);
}

// Points live under the racer codes, so no literal key may equal a code, and no two keys may
// share a name: a collision would mix points with a slot or a flag.
TEST(SavedStateKeys, EveryKeyIsDistinctAndNoneIsARacerCode) {
  std::set<std::string_view> keys(marbles::kRoster.begin(), marbles::kRoster.end());
  ASSERT_EQ(keys.size(), marbles::kRacerCount);
  std::size_t expected = keys.size();
  for (std::string_view k : {marbles::kTournamentKey, marbles::kTrackKey, marbles::kNewsKey, marbles::kStartKey}) {
    keys.insert(k);
    EXPECT_EQ(keys.size(), ++expected) << k;
  }
  for (int place = 1; place <= 8; ++place) {
    keys.insert(marbles::FinishSlotKey(place));
    EXPECT_EQ(keys.size(), ++expected) << place;
    EXPECT_EQ(marbles::FinishSlotKey(place).front(), 'x');
    EXPECT_EQ(marbles::FinishSlotKey(place).substr(1), std::to_string(place));
  }
  for (int place = 1; place <= 5; ++place) {
    keys.insert(marbles::StandingSlotKey(place));
    EXPECT_EQ(keys.size(), ++expected) << place;
    EXPECT_EQ(marbles::StandingSlotKey(place).front(), 'y');
    EXPECT_EQ(marbles::StandingSlotKey(place).substr(1), std::to_string(place));
  }
}

}  // namespace
