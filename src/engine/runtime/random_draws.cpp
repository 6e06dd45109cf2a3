/*
 * Hashes the run's seed with stream, load and order in turn, mixing after each, so equal inputs
 * give equal seeds and each key's position counts.
 */
#include "engine/runtime/random_draws.h"

namespace engine {

std::uint64_t mix64(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15u;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
  return x ^ (x >> 31);
}

std::uint64_t streamSeed(std::uint64_t runSeed, RandomStream stream, std::uint64_t load, std::uint64_t order) {
  std::uint64_t h = mix64(runSeed);
  for (std::uint64_t key : {static_cast<std::uint64_t>(stream), load, order}) h = mix64(h ^ key);
  return h;
}

}  // namespace engine
