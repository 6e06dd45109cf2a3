// Loading each game scene, as a scene load does it at the start of a frame: the file read and
// parsed, every object and component made, physics bodies built (track meshes included), load
// and scene-start steps run. Each repetition loads every scene once, in turn, into a fresh
// runtime; reported in milliseconds and in frames of 1/60 s.

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench_util.h"
#include "game_run.h"

int main(int argc, char** argv) {
  const bench::Args a = bench::parseArgs(argc, argv);
  std::vector<std::string> scenes;
  for (const auto& e : std::filesystem::directory_iterator(a.scenes))
    if (e.path().extension() == ".json") scenes.push_back(e.path().stem().string());
  std::sort(scenes.begin(), scenes.end());
  std::map<std::string, std::vector<double>> ms;
  for (int r = 0; r < a.reps; ++r)
    for (const std::string& scene : scenes) {
      bench::GameRun g(a, false);
      const double t0 = bench::nowSeconds();
      const bool ok = g.rt->start(scene);
      const double t1 = bench::nowSeconds();
      if (ok) ms[scene].push_back(1e3 * (t1 - t0));
    }
  for (const auto& [scene, v] : ms) {
    const bench::Spread s = bench::spreadOf(v);
    std::printf("%s: %.2f ms (%.2f-%.2f), %.2f frames\n", scene.c_str(), s.median, s.low, s.high, s.median * 60 / 1e3);
    bench::row(scene + " scene load", s, "ms", "");
  }
  return 0;
}
