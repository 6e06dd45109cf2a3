#pragma once

// What the game benchmarks share: a wall clock, the spread of repeated figures, the command
// line (--reps N, --seed S, --scenes DIR, --dir DIR) and the result rows that tools/bench.sh
// gathers into one table. A row is one line:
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
  std::string scenes = MARBLES_SOURCE_DIR "/scenes";
  std::string dir;  // where a bench may put files; empty: the system's temporary directory
};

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
    else
      std::fprintf(stderr, "ignored option %s\n", argv[i]);
  }
  return a;
}

}  // namespace bench
