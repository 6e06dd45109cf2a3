#pragma once

// What the game benchmarks share: a wall clock, the spread of repeated figures, the command
// line (--reps N, --seed S, --seeds N, --scenes DIR, --dir DIR, --tuning LIST) and the result
// rows that tools/bench.sh gathers into one table. A row is one line:
//   ROW <TAB> figure <TAB> median <TAB> low <TAB> high <TAB> unit <TAB> target
// where low and high are the smallest and largest of the repetitions.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/physics_world.h"

#ifndef MARBLES_SOURCE_DIR
#define MARBLES_SOURCE_DIR "."
#endif

namespace bench {

inline double nowSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Spread {
  double median = 0, low = 0, high = 0;
};

inline Spread spreadOf(std::vector<double> v) {
  if (v.empty()) return {};
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  const double median = n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
  return {median, v.front(), v.back()};
}

// The value below which a share q (0..1) of the sorted samples lie (nearest rank).
inline double percentile(const std::vector<double>& sorted, double q) {
  if (sorted.empty()) return 0;
  const auto rank = static_cast<std::size_t>(q * double(sorted.size()));
  return sorted[std::min(rank, sorted.size() - 1)];
}

inline void row(std::string_view figure, const Spread& s, std::string_view unit, std::string_view target) {
  std::printf("ROW\t%.*s\t%.4g\t%.4g\t%.4g\t%.*s\t%.*s\n", int(figure.size()), figure.data(), s.median, s.low, s.high,
              int(unit.size()), unit.data(), int(target.size()), target.data());
  std::fflush(stdout);
}

struct Args {
  int reps = 5;
  std::uint64_t seed = 1;
  int seeds = 100;  // for benches that run many seeds
  std::string scenes = MARBLES_SOURCE_DIR "/scenes";
  std::string dir;  // where a bench may put files; empty: the system's temporary directory
  // Bullet settings other than the game's, as "name=value,...": aabbs=0|1, sleepAfter=S,
  // sleepSpeed=V, sleepSpin=W, iterations=N, speculative=0|1, quantized=0|1.
  engine::physics::Tuning tuning;
  std::string tuningText;
};

inline engine::physics::Tuning parseTuning(std::string_view text) {
  engine::physics::Tuning t;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    const std::string_view item = text.substr(0, comma);
    text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
    const std::size_t eq = item.find('=');
    const std::string key(item.substr(0, eq));
    const double v = eq == std::string_view::npos ? 1 : std::atof(std::string(item.substr(eq + 1)).c_str());
    if (key == "aabbs")
      t.updateRestingBounds = v != 0;
    else if (key == "sleepAfter")
      t.sleepAfter = float(v);
    else if (key == "sleepSpeed")
      t.sleepSpeed = float(v);
    else if (key == "sleepSpin")
      t.sleepSpin = float(v);
    else if (key == "iterations")
      t.solverIterations = int(v);
    else if (key == "speculative")
      t.speculativeContacts = v != 0;
    else if (key == "quantized")
      t.quantizedMeshes = v != 0;
    else if (!key.empty())
      std::fprintf(stderr, "ignored tuning %s\n", key.c_str());
  }
  return t;
}

inline Args parseArgs(int argc, char** argv) {
  Args a;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string_view k = argv[i];
    const char* v = argv[i + 1];
    if (k == "--reps")
      a.reps = std::max(1, std::atoi(v));
    else if (k == "--seed")
      a.seed = std::strtoull(v, nullptr, 10);
    else if (k == "--scenes")
      a.scenes = v;
    else if (k == "--dir")
      a.dir = v;
    else if (k == "--seeds")
      a.seeds = std::max(1, std::atoi(v));
    else if (k == "--tuning") {
      a.tuningText = v;
      a.tuning = parseTuning(v);
    } else
      std::fprintf(stderr, "ignored option %s\n", argv[i]);
  }
  return a;
}

}  // namespace bench
