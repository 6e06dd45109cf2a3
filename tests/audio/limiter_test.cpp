// The mix's limiter: quiet passages pass untouched, a pile-up is turned down at once to the
// ceiling and never past it, and the gain comes back over the release time.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/audio/limiter.h"

namespace {

using engine::audio::Limiter;

constexpr int kRate = 1000;  // samples a second, so that the release is easy to count

std::vector<std::int16_t> tone(int frames, int amplitude) {
  std::vector<std::int16_t> s;
  for (int i = 0; i < frames; ++i) {
    const auto v = std::int16_t(std::lround(amplitude * std::sin(0.7 * i)));
    s.insert(s.end(), {v, std::int16_t(-v)});
  }
  return s;
}

int peakOf(const std::vector<std::int16_t>& s) {
  int p = 0;
  for (std::int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p;
}

TEST(Limiter, QuietPassesLoudIsHeldAtTheCeilingAndTheGainRecovers) {
  const int ceiling = int(0.5f * 32767);
  struct Case {
    const char* what;
    int amplitude;
    bool untouched;
  };
  const Case cases[] = {{"quiet", 8000, true},
                        {"just under", ceiling - 1, true},
                        {"loud", 32767, false},
                        {"twice the ceiling", 2 * ceiling, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Limiter l(0.5f, 0.1f, kRate);
    std::vector<std::int16_t> s = tone(200, c.amplitude);
    const std::vector<std::int16_t> before = s;
    l.process(s.data(), s.size() / 2, 2);
    EXPECT_LE(peakOf(s), ceiling);
    if (c.untouched) {
      EXPECT_EQ(s, before);
    }
  }
  Limiter l(0.5f, 0.1f, kRate);
  std::vector<std::int16_t> loud = tone(50, 32767);
  l.process(loud.data(), loud.size() / 2, 2);
  EXPECT_LT(l.gain(), 0.55f);
  std::vector<std::int16_t> silence(2 * 300, 0);  // three release times
  l.process(silence.data(), silence.size() / 2, 2);
  EXPECT_GT(l.gain(), 0.95f);
}

}  // namespace
