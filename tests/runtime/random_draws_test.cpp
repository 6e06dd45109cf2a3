// The mapping from the generator's bits to numbers is ours, so a seed draws the same numbers
// with every standard library. The golden values below were drawn once and must never change:
// a change here means every saved seed replays another race.

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/runtime/random_draws.h"

namespace {

using engine::drawInt;
using engine::drawSpread;
using engine::RandomBits;

struct GoldenInts {
  std::uint64_t seed;
  int low, high;
  std::vector<int> first;
};

TEST(RandomDraws, GoldenIntegersPerSeedAndRange) {
  const GoldenInts cases[] = {
      {0, 1, 7, {4, 4, 4, 7, 6, 3, 5, 6}},
      {1, 1, 7, {3, 3, 5, 6, 3, 1, 7, 5}},
      {42, 1, 7, {7, 4, 6, 5, 7, 7, 5, 1}},
      {42, 7, 1, {7, 4, 6, 5, 7, 7, 5, 1}},  // bounds swapped: the same draws
      {0, -1000, 1000, {32, 583, 603, -70, -813, 682, 651, -778}},
      {UINT64_MAX, -1000, 1000, {-323, 586, 316, -261, -330, -325, -342, 970}},
      {1,
       INT_MIN,
       INT_MAX,
       {996700008, -1558644146, -85572198, -113917810, 1828480824, 965961801, 291230132, -1678685431}},
      {9, 5, 5, {5, 5, 5}},
  };
  for (const GoldenInts& c : cases) {
    RandomBits bits(c.seed);
    std::vector<int> drawn;
    for (std::size_t i = 0; i < c.first.size(); ++i) drawn.push_back(drawInt(bits, c.low, c.high));
    EXPECT_EQ(drawn, c.first) << "seed " << c.seed << " [" << c.low << ", " << c.high << "]";
  }
}

TEST(RandomDraws, GoldenSpreadsPerSeed) {
  struct Golden {
    std::uint64_t seed;
    float j;
    std::vector<float> first;
  };
  const Golden cases[] = {
      {0, 0.5f, {-0.340206683f, 0.49214524f, -0.46043098f, 0.0974946991f, 0.042284999f, -0.442840219f}},
      {42, 0.5f, {0.255155563f, 0.139031395f, 0.252145231f, -0.363727331f, 0.403268993f, -0.405931711f}},
  };
  for (const Golden& c : cases) {
    RandomBits bits(c.seed);
    std::vector<float> drawn;
    for (std::size_t i = 0; i < c.first.size(); ++i) drawn.push_back(drawSpread(bits, c.j));
    EXPECT_EQ(drawn, c.first) << "seed " << c.seed;
  }
}

// Hands out fixed 64-bit words in turn and counts how many were taken.
struct Scripted {
  std::vector<std::uint64_t> words;
  std::size_t taken = 0;
  std::uint64_t operator()() { return words.at(taken++); }
};

TEST(RandomDraws, IntegersThrowAwayOnlyTheBitsThatWouldBiasTheRange) {
  struct Case {
    int low, high;
    std::vector<std::uint64_t> words;
    int expected;
    std::size_t taken;
  };
  const Case cases[] = {
      // 2^64 = 1 (mod 3): the single word 0 would make 0 one draw in 2^64 likelier.
      {0, 2, {0, 5}, 2, 2},
      {0, 2, {1}, 1, 1},
      {0, 2, {UINT64_MAX}, 0, 1},  // 2^64 - 1 = 0 (mod 3)
      // 2^64 = 4 (mod 6): words 0..3 are thrown away.
      {10, 15, {0, 1, 2, 3, 4}, 14, 5},
      // The full int range divides 2^64: nothing is thrown away, and the ends are reached.
      {INT_MIN, INT_MAX, {0}, INT_MIN, 1},
      {INT_MIN, INT_MAX, {0xFFFFFFFFu}, INT_MAX, 1},
      {INT_MAX, INT_MIN, {0x1'0000'0000u + 7}, INT_MIN + 7, 1},
      {INT_MAX, INT_MAX, {123}, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    Scripted bits{c.words};
    EXPECT_EQ(drawInt(bits, c.low, c.high), c.expected) << "[" << c.low << ", " << c.high << "]";
    EXPECT_EQ(bits.taken, c.taken) << "[" << c.low << ", " << c.high << "]";
  }
}

TEST(RandomDraws, SpreadsReachBothEndsAndIgnoreNonsense) {
  struct Case {
    float j;
    std::uint64_t word;
    float expected;
    std::size_t taken;
  };
  const Case cases[] = {
      {0.5f, 0, -0.5f, 1},   {0.5f, UINT64_MAX, 0.5f, 1}, {-2.0f, UINT64_MAX, 2.0f, 1},  // the sign of j is ignored
      {3e38f, 0, -3e38f, 1}, {0.0f, 5, 0.0f, 0},          {std::nanf(""), 5, 0.0f, 0},  {INFINITY, 5, 0.0f, 0},
  };
  for (const Case& c : cases) {
    Scripted bits{{c.word}};
    EXPECT_EQ(drawSpread(bits, c.j), c.expected) << "j " << c.j;
    EXPECT_EQ(bits.taken, c.taken) << "j " << c.j;
  }
  // The middle word lands just above 0, never exactly on it: the values are symmetric.
  Scripted middle{{std::uint64_t{1} << 63, (std::uint64_t{1} << 63) - 1}};
  const float above = drawSpread(middle, 1.0f);
  EXPECT_GT(above, 0.0f);
  EXPECT_EQ(drawSpread(middle, 1.0f), -above);
}

TEST(RandomDraws, StreamSeedsMixWithSplitmix64) {
  EXPECT_EQ(engine::mix64(0), 0xe220a8397b1dcdafu);  // splitmix64's first output from state 0
  using engine::RandomStream;
  using engine::streamSeed;
  EXPECT_EQ(streamSeed(7, RandomStream::Draws, 1), 0x1aef7af4f5bd11ffu);
  EXPECT_EQ(streamSeed(7, RandomStream::StartJitter, 1, 3), 0x5d80b3c9795b882eu);
  EXPECT_NE(streamSeed(7, RandomStream::Draws, 1), streamSeed(7, RandomStream::Draws, 2));
  EXPECT_NE(streamSeed(7, RandomStream::StartJitter, 1, 3), streamSeed(7, RandomStream::StartJitter, 2, 3));
}

}  // namespace
