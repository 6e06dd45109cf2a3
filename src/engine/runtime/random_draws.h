#pragma once

// Random draws that replay everywhere. std::mt19937_64's output is fixed by the C++ standard,
// but the standard library's distributions are not (libstdc++ and libc++ map the same bits to
// other numbers), so the mapping from the generator's bits to numbers is our own.

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>

namespace engine {

using RandomBits = std::mt19937_64;

// The run's streams: each scene load draws from a stream of its own, and each dynamic body's
// start jitter from another, so draws in one never shift the numbers of another. Services
// beside the game draw from streams of their own too: autoplay's pick of each race, and the
// seeds of the races of an odds table, and a generated track's pieces and its candidates.
enum class RandomStream : std::uint64_t {
  Draws = 1,
  StartJitter = 2,
  Picks = 3,
  OddsRaces = 4,
  TrackPieces = 5,
  TrackCandidates = 6
};

// One splitmix64 step: every input bit reaches every output bit.
std::uint64_t mix64(std::uint64_t x);

// The seed of one stream: of the load numbered load (0 before the first scene load) and, for
// start jitter, of the object that was order-th created in that load.
std::uint64_t streamSeed(std::uint64_t runSeed, RandomStream stream, std::uint64_t load, std::uint64_t order = 0);

// Uniform integer in [low, high], both included; the bounds are swapped when low > high.
// bits() yields 64 uniform bits. A draw from the few values above the last whole multiple of
// the range is thrown away, so every number is equally likely for any range, the full int
// range included.
template <class Bits>
int drawInt(Bits& bits, int low, int high) {
  if (low > high) std::swap(low, high);
  const std::uint64_t range = static_cast<std::uint64_t>(std::int64_t{high} - std::int64_t{low}) + 1;  // <= 2^32
  const std::uint64_t rejectBelow = (std::uint64_t{0} - range) % range;                                // 2^64 mod range
  std::uint64_t r = bits();
  while (r < rejectBelow) r = bits();
  return static_cast<int>(std::int64_t{low} + static_cast<std::int64_t>(r % range));
}

// Uniform float in [-j, j] from the top 24 bits of one draw, symmetric about 0 with both ends
// reachable. The sign of j is ignored; j that is 0 or not finite gives 0 and draws nothing.
template <class Bits>
float drawSpread(Bits& bits, float j) {
  j = std::fabs(j);
  if (!(j > 0) || !std::isfinite(j)) return 0.0f;
  constexpr std::int64_t kTop = (std::int64_t{1} << 24) - 1;
  const auto u = static_cast<std::int64_t>(bits() >> 40);  // 0 .. kTop
  // Both operands are exact in a float, so every step rounds the same everywhere.
  const float unit = static_cast<float>(2 * u - kTop) / static_cast<float>(kTop);
  return unit * j;
}

}  // namespace engine
