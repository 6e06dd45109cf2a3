// Generated tracks: the time to build a candidate's scene, the time to judge one (its races on
// one worker per core, the verdict, then its races watched from the leader camera here), and
// the share of candidates accepted. Every candidate is watched, the unfair ones too, for the
// view's figures.

#include <algorithm>
#include <cstdio>
#include <thread>
#include <vector>

#include "bench_util.h"
#include "engine/content/track_acceptance.h"
#include "engine/content/track_scene.h"
#include "odds_run.h"
#include "track_seed.h"

namespace {

constexpr int kMostCandidates = 12;  // each is 200 races: a few seconds apiece

}  // namespace

int main(int argc, char** argv) {
  const bench::Args a = bench::parseArgs(argc, argv);
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const engine::content::AcceptanceRule rule;
  std::vector<double> build, judge, watch;
  int accepted = 0, judged = 0;
  const int candidates = std::min(a.seeds, kMostCandidates);
  for (int c = 0; c < candidates; ++c) {
    const std::uint64_t candidate = engine::content::candidateSeed(a.seed + std::uint64_t(c), 0);
    const double t0 = bench::nowSeconds();
    std::string scene = player::candidateScene(a.scenes, candidate, "Bench");
    const double t1 = bench::nowSeconds();
    const player::OddsRun run{a.scenes,         "Bench",           0, std::uint64_t(rule.leastRaces), candidate,
                              std::move(scene), rule.finishSeconds};
    const player::OddsGathered got = player::runOddsWorkers(run, MARBLES_PLAYER, cores);
    if (!got.error.empty()) {
      std::fprintf(stderr, "%s\n", got.error.c_str());
      return 1;
    }
    const engine::content::Verdict v = engine::content::judge(got.tally.table("Bench", 0), rule);
    const double t2 = bench::nowSeconds();
    const engine::content::Verdict w = engine::content::judgeWatching(
        player::watchCandidate(a.scenes, "Bench", run.sceneJson, 0, rule.viewRaces), rule.viewRaces, rule);
    const double t3 = bench::nowSeconds();
    judge.push_back(t3 - t0);
    watch.push_back(t3 - t2);
    build.push_back(1e3 * (t1 - t0));
    ++judged;
    accepted += v.accepted && w.accepted;
    std::printf("candidate of seed %llu: %s\n  %s (%.1f s)\n",
                static_cast<unsigned long long>(a.seed + std::uint64_t(c)), v.report.c_str(), w.report.c_str(),
                t3 - t2);
  }
  const double share = judged > 0 ? double(accepted) / judged : 0;
  std::printf("track: built in %.2f ms, judged in %.2f s on %u workers; %d of %d candidates accepted\n",
              bench::spreadOf(build).median, bench::spreadOf(judge).median, cores, accepted, judged);
  bench::row("track scene built from a seed", bench::spreadOf(build), "ms", "");
  bench::row("track built and judged, 200 races on one worker per core", bench::spreadOf(judge), "s", "< 10");
  bench::row("of it, its races watched from the leader camera", bench::spreadOf(watch), "s", "");
  bench::row("track candidates accepted", {share, share, share}, "share", "");
  return 0;
}
