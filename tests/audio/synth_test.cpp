// The synthesised clips, judged as sounds: their length, level, brightness and edges.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/synth.h"

namespace {

using engine::audio::Clip;
using engine::audio::clipLength;
using engine::audio::clipName;
using engine::audio::synthesise;

constexpr int kRate = 44100;

double peak(const std::vector<float>& s) {
  double p = 0;
  for (float v : s) p = std::max(p, double(std::fabs(v)));
  return p;
}

double rms(const std::vector<float>& s) {
  double sum = 0;
  for (float v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / double(s.size()));
}

// Sign changes per second over the first `seconds`: twice the pitch of a plain tone, and a
// rough measure of brightness for the rest.
double crossingsPerSecond(const std::vector<float>& s, double seconds) {
  const std::size_t n = std::min(s.size(), std::size_t(seconds * kRate));
  int crossings = 0;
  for (std::size_t i = 1; i < n; ++i) crossings += (s[i - 1] < 0) != (s[i] < 0);
  return crossings / (double(n) / kRate);
}

struct Expect {
  Clip clip;
  double minSeconds, maxSeconds;
  double minCrossings, maxCrossings;  // per second over the first 20 ms
};

const Expect kClips[] = {
    {Clip::Click, 0.01, 0.05, 5000, 20000},      // short and bright
    {Clip::Button, 0.02, 0.08, 1000, 5000},      // a softer tick
    {Clip::Pop, 0.08, 0.4, 200, 20000},          // a burst
    {Clip::Chime, 0.8, 2.0, 1500, 6000},         // rings on
    {Clip::Beep, 0.1, 0.3, 1500, 2200},          // 880 Hz
    {Clip::BeepLong, 0.4, 1.0, 3300, 4300},      // the go signal: an octave up, longer
    {Clip::ClickHigh, 0.01, 0.05, 6000, 20000},  // a touch: higher than the click
    {Clip::Knock, 0.03, 0.1, 2000, 9000},        // a hard hit: lower
    {Clip::Rumble, 0.1, 0.3, 100, 3000},         // a pile-up: low
    {Clip::Fanfare, 1.2, 2.5, 900, 4000},        // the winner
    {Clip::Flourish, 0.4, 1.0, 1100, 4000},      // a podium place
    {Clip::Music, 6.0, 10.0, 400, 3000},         // the menu's loop
};

TEST(Synth, EveryClipIsAudibleUnclippedAndOfItsLengthAndPitch) {
  for (const Expect& e : kClips) {
    SCOPED_TRACE(clipName(e.clip));
    const std::vector<float> s = synthesise(e.clip, kRate);
    const double seconds = double(s.size()) / kRate;
    EXPECT_GE(seconds, e.minSeconds);
    EXPECT_LE(seconds, e.maxSeconds);
    EXPECT_GT(peak(s), 0.3);
    EXPECT_LT(peak(s), 0.95);  // headroom: several at once do not clip as soon
    EXPECT_GT(rms(s), 0.02);
    EXPECT_LT(std::fabs(s.front()), 0.05);  // no step at the start ...
    EXPECT_LT(std::fabs(s.back()), 0.01);   // ... or the end
    const double zc = crossingsPerSecond(s, 0.02);
    EXPECT_GE(zc, e.minCrossings);
    EXPECT_LE(zc, e.maxCrossings);
  }
}

TEST(Synth, TheSameSamplesEveryTimeAndTheSameLengthAtAnyRate) {
  for (const Expect& e : kClips) {
    SCOPED_TRACE(clipName(e.clip));
    const std::vector<float> a = synthesise(e.clip, kRate);
    EXPECT_EQ(a, synthesise(e.clip, kRate));
    EXPECT_EQ(clipLength(e.clip, kRate), a.size());  // the voices' clocks go by it
    const std::vector<float> half = synthesise(e.clip, kRate / 2);
    EXPECT_EQ(clipLength(e.clip, kRate / 2), half.size());
    EXPECT_NEAR(double(half.size()) * 2, double(a.size()), 2);
    EXPECT_LT(peak(half), 0.95);
  }
}

}  // namespace
