// Voice choice: free voices first, then the oldest sound gives way.

#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/voices.h"

namespace {

using engine::audio::VoicePool;

// One take() call and the voice it must return; a case's starts share one pool, so each result
// depends on those before it.
struct Start {
  double now, seconds;
  int voice;  // expected
};

struct Case {
  const char* name;
  int first, count;
  std::vector<Start> starts;
};

// Where a free voice wins over stealing, voice 1 ended at 0.1, so the start at 1 gets it while
// voices 0 and 2 play until 5.
const Case kCases[] = {
    {"free voices from the lowest", 0, 4, {{0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3}}},
    {"a fifth at once takes the first started", 0, 4, {{0, 1, 0}, {0.1, 1, 1}, {0.2, 1, 2}, {0.3, 1, 3}, {0.4, 1, 0}}},
    {"and the next the next oldest", 0, 2, {{0, 1, 0}, {0.1, 1, 1}, {0.2, 1, 0}, {0.3, 1, 1}, {0.4, 1, 0}}},
    {"a voice is free once its sound ended", 0, 2, {{0, 0.5, 0}, {0.1, 2, 1}, {0.6, 1, 0}}},
    {"a free voice wins over stealing", 0, 3, {{0, 5, 0}, {0, 0.1, 1}, {0, 5, 2}, {1, 1, 1}}},
    {"numbered from the pool's first channel", 4, 2, {{0, 1, 4}, {0, 1, 5}, {0, 1, 4}}},
};

TEST(Voices, ChoiceByTable) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    VoicePool pool(c.first, c.count);
    for (std::size_t i = 0; i < c.starts.size(); ++i)
      EXPECT_EQ(pool.take(c.starts[i].now, c.starts[i].seconds), c.starts[i].voice) << "start " << i;
  }
}

// However many sounds start, no more than the pool's voices sound at once.
TEST(Voices, SixteenAtOnceSoundOnFour) {
  VoicePool pool(0, 4);
  for (int i = 0; i < 16; ++i) {
    // The last start is at 0.015, before the first sound's end at 0.03, so from the fifth on each
    // must steal.
    const int v = pool.take(0.001 * i, 0.03);
    EXPECT_GE(v, 0);
    EXPECT_LT(v, 4);
  }
  // The last four starts, 0.012 to 0.015, end by 0.045.
  EXPECT_EQ(pool.busy(0.02), 4);
  EXPECT_EQ(pool.busy(1), 0);
}

}  // namespace
