// The progress line of long runs, on a clock the test moves: how often each style shows it,
// what a terminal is sent to redraw it in place, and the summary at the end.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "engine/host/progress_line.h"

namespace {

using engine::ProgressLine;
using engine::ProgressStyle;
using ::testing::HasSubstr;

const std::string kClear = "\r\x1b[K";

// The line's writes, one string each, and a clock that moves only when told.
struct Probe {
  std::vector<std::string> writes;
  double now = 100;
  ProgressLine make(ProgressStyle style, std::uint64_t total = 1000, unsigned workers = 12, std::size_t columns = 200) {
    return ProgressLine(
        {"odds", "races", total, workers, style, columns}, [this](std::string_view s) { writes.emplace_back(s); },
        [this] { return now; });
  }
  std::string all() const {
    std::string out;
    for (const std::string& w : writes) out += w;
    return out;
  }
};

// Sixteen races a second for 35 s, a race every quarter of a second, as a run on a pipe sees them.
TEST(ProgressLine, WithoutATerminalALineAtMostEveryTenSeconds) {
  Probe p;
  {
    ProgressLine line = p.make(ProgressStyle::Lines, 560);
    EXPECT_TRUE(p.writes.empty()) << "nothing at the start";
    for (int tick = 1; tick <= 140; ++tick) {
      p.now += 0.25;
      line.advance(std::uint64_t(4 * tick));
    }
    line.finish(false);
  }
  ASSERT_EQ(p.writes.size(), 4u) << p.all();
  const std::regex progress(R"(\[info\] odds: (\d+)/560 races \(\d+%\), 16 races/s, \d+ s left, 12 workers\n)");
  std::smatch m;
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(std::regex_match(p.writes[i], m, progress)) << p.writes[i];
    EXPECT_EQ(std::stoi(m[1]), 160 * int(i + 1)) << "a line each 10 s: " << p.all();
  }
  EXPECT_EQ(p.writes[0], "[info] odds: 160/560 races (28%), 16 races/s, 25 s left, 12 workers\n");
  EXPECT_EQ(p.writes[3], "[info] odds: 560 races in 35.0 s, 16.0 races/s, 12 workers\n");
}

TEST(ProgressLine, OnATerminalOneLineRedrawnInPlace) {
  Probe p;
  {
    ProgressLine line = p.make(ProgressStyle::Terminal);
    ASSERT_EQ(p.writes.size(), 1u) << "the line shows at once";
    EXPECT_EQ(p.writes[0], kClear + "odds: 0/1000 races (0%), 12 workers");
    p.now += 0.1;
    line.advance(10);
    EXPECT_EQ(p.writes.size(), 1u) << "no redraw sooner than every " << ProgressLine::kTerminalEvery << " s";
    p.now += 0.15;
    line.advance(25);
    ASSERT_EQ(p.writes.size(), 2u);
    // 25 races in 0.25 s: 100 a second, the 975 left in 9.75 s.
    EXPECT_EQ(p.writes[1], kClear + "odds: 25/1000 races (2%), 100 races/s, 10 s left, 12 workers");

    // Another line of output: the drawn line steps aside, the line stands whole, the line returns.
    line.interject("[error] a worker's error");
    ASSERT_EQ(p.writes.size(), 5u);
    EXPECT_EQ(p.writes[2], kClear);
    EXPECT_EQ(p.writes[3], "[error] a worker's error\n");
    EXPECT_EQ(p.writes[4], p.writes[1]);

    p.now += 1.75;
    line.advance(200);
    line.finish(false);
    EXPECT_EQ(p.writes.back(), "[info] odds: 200 races in 2.0 s, 100.0 races/s, 12 workers\n");
    EXPECT_EQ(p.writes[p.writes.size() - 2], kClear) << "the line is cleared before the summary";
    const std::size_t count = p.writes.size();
    line.advance(300);
    line.interject("[warning] after the end");
    EXPECT_EQ(p.writes.size(), count + 1) << "nothing is drawn after the summary: " << p.all();
  }
  EXPECT_EQ(p.writes.back(), "[warning] after the end\n");
}

// A line wider than the terminal would wrap, and \r goes back to the start of its last part only.
TEST(ProgressLine, ALineIsCutToTheTerminalsWidth) {
  Probe p;
  {
    ProgressLine line = p.make(ProgressStyle::Terminal, 1000, 12, 21);
    EXPECT_EQ(p.writes[0], kClear + "odds: 0/1000 races (");
    line.finish(false);
  }
  EXPECT_THAT(p.writes.back(), HasSubstr("odds: 0 races in 0.0 s")) << "the summary is a whole log line";
}

TEST(ProgressLine, AnInterruptedRunSaysHowFarItGotAndAFailedOneOnlyClearsTheLine) {
  Probe p;
  {
    ProgressLine line = p.make(ProgressStyle::Terminal, 160, 1);
    p.now += 4;
    line.advance(80);
    line.finish(true);
  }
  EXPECT_EQ(p.writes.back(), "[info] odds: interrupted after 80 of 160 races in 4.0 s, 20.0 races/s, 1 worker\n");

  Probe failed;
  {
    ProgressLine line = failed.make(ProgressStyle::Terminal);
    failed.now += 1;
    line.advance(5);
    line.abandon();
  }
  EXPECT_EQ(failed.writes.back(), kClear);
  EXPECT_THAT(failed.all(), ::testing::Not(HasSubstr("[info]")));

  Probe dropped;  // neither finished nor abandoned: going out of scope clears the line too
  { const ProgressLine line = dropped.make(ProgressStyle::Terminal); }
  EXPECT_EQ(dropped.writes.back(), kClear);
}

TEST(ProgressLine, QuietShowsNothingButTheLinesOfOthers) {
  Probe p;
  {
    ProgressLine line = p.make(ProgressStyle::Off);
    for (int s = 1; s <= 30; ++s) {
      p.now += 1;
      line.advance(std::uint64_t(s));
    }
    line.interject("[error] a worker's error\n");
    line.finish(true);
  }
  EXPECT_EQ(p.all(), "[error] a worker's error\n");
}

TEST(ProgressLine, DurationsForPeople) {
  const std::pair<double, const char*> cases[] = {
      {0, "0 s"},           {59.4, "59 s"}, {59.6, "1 min 00 s"},       {544, "9 min 04 s"},
      {7500, "2 h 05 min"}, {-3, "0 s"},    {1e300, "277777 h 46 min"},
  };
  for (const auto& [seconds, text] : cases) EXPECT_EQ(engine::durationText(seconds), text) << seconds;
}

}  // namespace
