// The odds table: its statistics against values worked out elsewhere, the table made from a
// few races by hand, the workers' race lines, and the chart's pixels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/watch/odds.h"
#include "engine/watch/odds_chart.h"
#include "engine/watch/stats.h"
#include "support/temp_dir.h"

namespace {

using namespace engine::watch;

// Each row pairs a computed value with a reference, and the tolerance follows the reference: about
// 1e-12 where the answer is exact or has a closed form, 1e-3 or 1e-4 where it is a rounded
// decimal.
TEST(Stats, IntervalsAndTestsMatchPublishedValues) {
  struct Value {
    const char* what;
    double got, expected, tolerance;
  };
  // The sample variance of 1..5 is 10 / 4 = 2.5, so the standard error is sqrt(2.5 / 5) = 0.7071.
  // Times the t quantile for 4 degrees of freedom, 2.7764, that gives 3 ± 1.9632, the two limits
  // expected below.
  const MeanInterval m = meanInterval({1, 2, 3, 4, 5});
  // With no successes the Wilson upper limit reduces to z² / (n + z²): 3.8415 / 43.8415 = 0.0876
  // for 40 trials. The 1e-20 allowed for chi-square 200 needs the upper tail computed directly,
  // since 1 - P in doubles leaves rounding errors near 1e-16.
  const Value values[] = {
      {"Wilson 0 of 40, low", wilson(0, 40).low, 0, 1e-12},
      {"Wilson 0 of 40, high", wilson(0, 40).high, 0.0876, 1e-4},
      {"Wilson 5 of 10, low", wilson(5, 10).low, 0.2366, 1e-4},
      {"Wilson 5 of 10, high", wilson(5, 10).high, 0.7634, 1e-4},
      {"Wilson 40 of 40, high", wilson(40, 40).high, 1, 1e-12},
      {"t 97.5%, 1 df", studentQuantile(0.975, 1), 12.7062, 1e-3},
      {"t 97.5%, 4 df", studentQuantile(0.975, 4), 2.7764, 1e-3},
      {"t 97.5%, 10 df", studentQuantile(0.975, 10), 2.2281, 1e-3},
      {"t 97.5%, 30 df", studentQuantile(0.975, 30), 2.0423, 1e-3},
      {"t 97.5%, many df", studentQuantile(0.975, 1e7), kZ95, 1e-4},
      {"t 2.5% is minus t 97.5%", studentQuantile(0.025, 7), -studentQuantile(0.975, 7), 1e-9},
      {"mean of 1..5", m.mean, 3, 1e-12},
      {"its interval, low", m.ci.low, 1.0368, 1e-3},
      {"its interval, high", m.ci.high, 4.9632, 1e-3},
      {"P(1, 2) = 1 - e^-2", gammaP(1, 2), 1 - std::exp(-2.0), 1e-12},
      {"chi-square 3.841, 1 df", gammaQ(0.5, 3.841 / 2), 0.05, 1e-4},
      {"chi-square 2, 2 df = e^-1", gammaQ(1, 1), std::exp(-1.0), 1e-12},
      {"chi-square 30.578, 15 df", gammaQ(7.5, 30.578 / 2), 0.01, 1e-4},
      {"chi-square 15, 15 df", gammaQ(7.5, 7.5), 0.4514, 1e-4},
      {"chi-square 200, 15 df", gammaQ(7.5, 100), 0, 1e-20},
      {"I_x(1, 1) = x", betaI(1, 1, 0.3), 0.3, 1e-12},
      {"I_x(2, 3) at 0.4", betaI(2, 3, 0.4), 0.5248, 1e-4},
  };
  for (const Value& v : values) EXPECT_NEAR(v.got, v.expected, v.tolerance) << v.what;

  const ChiSquare even = chiSquareUniform({10, 10, 10, 10});
  EXPECT_EQ(even.statistic, 0);
  EXPECT_EQ(even.degrees, 3);
  EXPECT_NEAR(even.p, 1, 1e-12);
  // The expected count is 10 in each cell, so the statistic is 10² / 10 twice over, 20, with one
  // degree of freedom.
  const ChiSquare skewed = chiSquareUniform({20, 0});
  EXPECT_NEAR(skewed.statistic, 20, 1e-12);
  EXPECT_NEAR(skewed.p, 7.744e-6, 1e-8);
}

// Three racers over four races: a from slot 1 wins three, c from slot 3 one.
std::vector<RaceFinish> fourRaces() {
  // An entry holds the racer's code, start slot, place and whether it finished. In the first race
  // c did not finish but still has a place, 3.
  return {
      {{"a", 1, 1, true}, {"b", 2, 2, true}, {"c", 3, 3, false}},
      {{"a", 1, 1, true}, {"b", 2, 3, true}, {"c", 3, 2, true}},
      {{"a", 1, 1, true}, {"b", 2, 2, true}, {"c", 3, 3, true}},
      {{"a", 1, 3, true}, {"b", 2, 2, true}, {"c", 3, 1, true}},
  };
}

TEST(OddsTable, CountsWinsPodiumsAndPlacesPerRacerAndPerSlot) {
  const OddsTable t = makeOddsTable("Track9", 5, fourRaces());
  ASSERT_EQ(t.racers.size(), 3u);
  ASSERT_EQ(t.slots.size(), 3u);
  EXPECT_EQ(t.races, 4);
  EXPECT_EQ(t.racers[0].label, "a");
  EXPECT_EQ(t.racers[0].wins, 3);
  // The places of a are 1, 1, 1 and 3: all four are within the first three, and their mean is 6 /
  // 4 = 1.5.
  EXPECT_EQ(t.racers[0].podiums, 4);
  EXPECT_DOUBLE_EQ(t.racers[0].place.mean, 1.5);
  EXPECT_EQ(t.slots[2].label, "3");
  EXPECT_EQ(t.slots[2].wins, 1);
  // Slot 3 took places 3, 2, 3 and 1, so 9 / 4. The unfinished race counts with its place; without
  // it the mean would be 2.
  EXPECT_DOUBLE_EQ(t.slots[2].place.mean, 2.25);
  // The squared differences 25/9, 16/9 and 1/9 add up to 42/9, which divided by 4/3 is 3.5.
  EXPECT_NEAR(t.slotWins.statistic, 3.5, 1e-12);  // wins 3, 0 and 1 against 4/3 each
  EXPECT_EQ(t.slotWins.degrees, 2);
  const std::string text = formatOddsTable(t);
  EXPECT_NE(text.find("odds on Track9: 4 races from seed 5"), std::string::npos) << text;
  EXPECT_NE(text.find("2 degrees of freedom"), std::string::npos) << text;
  const std::string csv = oddsCsv(t);
  // One heading line, three racers, three slots and the test line, each ended by a newline. The
  // loop below relies on that last newline, as it checks only lines that have one.
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 + 3 + 1);
  EXPECT_NE(csv.find("racer,a,4,3,0.7500,"), std::string::npos) << csv;
  EXPECT_NE(csv.find("\ntest,slot wins,4,"), std::string::npos) << csv;
  // Sixteen commas make 17 columns in every kind of line, so the short test line must be padded to
  // the same width.
  for (std::size_t at = 0, lineStart = 0; (at = csv.find('\n', lineStart)) != std::string::npos; lineStart = at + 1)
    EXPECT_EQ(std::count(csv.begin() + std::ptrdiff_t(lineStart), csv.begin() + std::ptrdiff_t(at), ','), 16)
        << csv.substr(lineStart, at - lineStart);
}

// Workers hand their races in any order: each order gives the table of the races in order, down
// to the last digit of its text, and the racers keep the order the first race lists them in.
TEST(OddsTally, AnyOrderOfRacesGivesTheSameTable) {
  std::vector<RaceFinish> races = fourRaces();
  // With b listed first, a table that sorted its racers by name would fail the check on the rows'
  // order.
  std::rotate(races[0].begin(), races[0].begin() + 1, races[0].end());  // race 0 lists b, c, a
  const std::string inOrder = formatOddsTable(makeOddsTable("Track9", 5, races));
  EXPECT_NE(inOrder.find("racer   win %"), std::string::npos);
  EXPECT_LT(inOrder.find("\nb "), inOrder.find("\na ")) << inOrder;
  // None of these orders starts with race 0, so a tally that took the racers' order from the first
  // race to arrive would differ.
  const std::vector<std::vector<std::uint64_t>> orders = {{3, 2, 1, 0}, {1, 3, 0, 2}, {2, 0, 3, 1}};
  for (const std::vector<std::uint64_t>& order : orders) {
    OddsTally tally(races.size());
    for (const std::uint64_t i : order) EXPECT_TRUE(tally.add(i, races[i]));
    EXPECT_EQ(formatOddsTable(tally.table("Track9", 5)), inOrder) << order[0] << order[1] << order[2] << order[3];
    EXPECT_EQ(oddsCsv(tally.table("Track9", 5)), oddsCsv(makeOddsTable("Track9", 5, races)));
  }
}

TEST(OddsTally, EachRaceCountsOnceAndAPartialTableSaysOfHowMany) {
  const std::vector<RaceFinish> races = fourRaces();
  // A tally for ten races takes the indexes 0 to 9, which is why 10 is refused below.
  OddsTally tally(10);
  EXPECT_TRUE(tally.add(7, races[0]));
  EXPECT_FALSE(tally.add(7, races[1])) << "a race added twice";
  EXPECT_FALSE(tally.add(10, races[1])) << "beyond the run";
  EXPECT_TRUE(tally.add(2, races[3]));
  EXPECT_EQ(tally.count(), 2u);
  EXPECT_TRUE(tally.has(7));
  EXPECT_FALSE(tally.has(3));
  const OddsTable t = tally.table("Track9", 5);
  EXPECT_EQ(t.racers[0].races, 2);
  EXPECT_EQ(t.racers[0].wins, 1) << "race 7 counted once, as the first of its two adds";
  const std::string text = formatOddsTable(t);
  EXPECT_EQ(text.substr(0, text.find('\n')),
            "odds on Track9: 2 of 10 races from seed 5 (partial: the run was interrupted); 95% intervals in brackets");
  // The count in the CSV is of the races added, 2, not the 10 planned.
  EXPECT_NE(oddsCsv(t).find("\ntest,slot wins,2,"), std::string::npos);
}

TEST(OddsTable, RaceLinesReadBackAndBadOnesAreRefused) {
  const RaceFinish race = fourRaces()[0];
  const std::string line = raceLine(17, race);
  EXPECT_EQ(line, "race 17 a:1:1:F b:2:2:F c:3:3:-");
  const auto back = parseRaceLine(line);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->first, 17u);
  EXPECT_EQ(back->second, race);
  // In turn: nothing, no index, an index that is no number, a missing field, a zero, an unknown
  // finish mark, an empty code, another first word and a negative number.
  for (const char* bad : {"", "race", "race x a:1:1:F", "race 1 a:1:1", "race 1 a:1:0:F", "race 1 a:1:1:Y",
                          "race 1 :1:1:F", "lap 1 a:1:1:F", "race 1 a:-1:1:F"})
    EXPECT_FALSE(parseRaceLine(bad)) << bad;
}

TEST(OddsChart, BarsStandOnTheBaseInTheColourOfTheVerdict) {
  OddsTable t = makeOddsTable("Track9", 5, fourRaces());
  const Image fair = drawOddsChart(t);
  ASSERT_EQ(fair.width, kChartWidth);
  ASSERT_EQ(fair.height, kChartHeight);
  const int base = plotBase();
  // Four pixels above the base is low enough to hit even a short bar.
  const std::uint32_t bar = fair.at(barCentre(t, 0) + 8, base - 4);  // beside the whisker
  EXPECT_EQ(bar, 0x3b82f6u);
  EXPECT_EQ(fair.at(barCentre(t, 1) + 8, base - 4), 0xffffffu) << "slot 2 won nothing: no bar";
  EXPECT_EQ(fair.at(5, base - 4), 0xffffffu);
  // Only p changes, not the wins, so the new colour can come from the verdict alone. The real p is
  // exp(-3.5 / 2), about 0.17.
  t.slotWins.p = 0.001;  // as if unfair
  EXPECT_EQ(drawOddsChart(t).at(barCentre(t, 0) + 8, base - 4), 0xef4444u);

  const testsupport::TempDir dir("marbles-chart");
  const std::string file = (dir / "odds.png").string();
  std::string error;
  ASSERT_TRUE(writePng(fair, file, error)) << error;
  std::ifstream in(file, std::ios::binary);
  // Zeroed first, so a file too short to fill it fails the comparison instead of leaving stray
  // bytes. The letters PNG follow one leading byte in the signature.
  char signature[8] = {};
  in.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  EXPECT_FALSE(writePng(fair, (dir / "no/such/dir.png").string(), error));
  EXPECT_NE(error.find("no/such/dir.png"), std::string::npos) << error;
}

}  // namespace
