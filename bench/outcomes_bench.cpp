// What a Bullet setting does to races and what it saves: tournaments for seeds S..S+N-1 (--seed,
// --seeds; 100 by default) with the game's settings and with --tuning, seed by seed in turn.
// Per race: the winner, the places filled, the marbles lost, when the first and the eighth
// finisher crossed and how long the track scene lasted; per setting, the wall time of the
// track frames. Then, setting against game: finish rate, race length distributions (medians
// and a two-sample Kolmogorov-Smirnov test), the winners (chi-square over the sixteen codes)
// and how many races ended in the same order. Not part of tools/bench.sh: it runs for minutes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench_util.h"
#include "game_run.h"
#include "state/keys.h"
#include "state/roster.h"

namespace {

constexpr double kBoundSeconds = 600;

struct Race {
  std::string track;
  std::array<std::string, 8> places;
  int filled = 0, lost = 0;                    // lost: marbles gone before the eighth place was taken
  double first = -1, eighth = -1, length = 0;  // game seconds from the scene's start
  double wall = 0;                             // of its frames
};

std::vector<Race> tournament(const bench::Args& a, std::uint64_t seed, const engine::physics::Tuning& tuning) {
  bench::GameRun g(a, seed, tuning);
  engine::Runtime& rt = *g.rt;
  std::vector<Race> races;
  rt.start("Menu");
  std::string scene = rt.activeSceneName();
  double sceneStart = 0;
  bool cleared = false;  // the slots were emptied in this race
  auto slot = [&](std::size_t k) { return rt.store().GetString(marbles::kFinishSlotKeys[k]); };
  while (scene != "Standings" && rt.realtimeSinceLaunch() < kBoundSeconds) {
    const double t0 = bench::nowSeconds();
    rt.frame();
    const double wall = bench::nowSeconds() - t0;
    const std::string now = rt.activeSceneName();
    if (now != scene) {
      scene = now;
      sceneStart = rt.realtimeSinceLaunch() - rt.realDeltaTime();
      cleared = false;
      if (bench::isTrack(scene)) {
        races.emplace_back();
        races.back().track = scene;
      }
      continue;
    }
    if (!bench::isTrack(scene)) continue;
    Race& r = races.back();
    r.wall += wall;
    const double at = rt.realtimeSinceLaunch() - sceneStart;
    r.length = at;
    cleared = cleared || slot(0).empty();
    if (!cleared) continue;
    if (r.first < 0 && !slot(0).empty()) r.first = at;
    if (r.eighth >= 0) continue;  // after the last place, marbles roll off the end and are lost
    if (!slot(7).empty()) r.eighth = at;
    r.filled = 0;
    for (std::size_t k = 0; k < r.places.size(); ++k) {
      r.places[k] = slot(k);
      r.filled += !r.places[k].empty();
    }
    r.lost = 0;
    const platform::Object marbles = rt.findByName("marbles");
    for (marbles::RacerCode code : marbles::kRoster) r.lost += !(marbles && marbles->descendant(code));
  }
  return races;
}

struct Summary {
  std::vector<double> first, eighth, length;
  std::array<int, marbles::kRacerCount> wins{};
  double filled = 0, lost = 0, wall = 0;
  int races = 0, complete = 0;

  void add(const Race& r) {
    ++races;
    filled += r.filled;
    lost += r.lost;
    wall += r.wall;
    complete += r.filled == 8;
    if (r.first >= 0) first.push_back(r.first);
    if (r.eighth >= 0) eighth.push_back(r.eighth);
    length.push_back(r.length);
    if (const int w = marbles::rosterIndex(r.places[0]); w >= 0) ++wins[std::size_t(w)];
  }
};

// Largest gap between the two empirical distributions.
double ksDistance(std::vector<double> a, std::vector<double> b) {
  if (a.empty() || b.empty()) return 1;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  double d = 0;
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const double x = std::min(a[i], b[j]);
    while (i < a.size() && a[i] <= x) ++i;
    while (j < b.size() && b[j] <= x) ++j;
    d = std::max(d, std::fabs(double(i) / double(a.size()) - double(j) / double(b.size())));
  }
  return d;
}

double ksCritical(std::size_t n, std::size_t m) {  // alpha = 0.05
  return 1.36 * std::sqrt(double(n + m) / double(n * m));
}

// Chi-square of the two win counts against their pooled share; critical value at alpha = 0.05.
void chiSquare(const Summary& a, const Summary& b, double& chi, int& df, double& critical) {
  static constexpr double kCritical[] = {3.841,  5.991,  7.815,  9.488,  11.070, 12.592, 14.067, 15.507,
                                         16.919, 18.307, 19.675, 21.026, 22.362, 23.685, 24.996};
  double na = 0, nb = 0;
  for (std::size_t k = 0; k < a.wins.size(); ++k) {
    na += a.wins[k];
    nb += b.wins[k];
  }
  chi = 0;
  int columns = 0;
  for (std::size_t k = 0; k < a.wins.size(); ++k) {
    const double total = a.wins[k] + b.wins[k];
    if (total == 0) continue;
    ++columns;
    const double ea = total * na / (na + nb), eb = total * nb / (na + nb);
    chi += (a.wins[k] - ea) * (a.wins[k] - ea) / ea + (b.wins[k] - eb) * (b.wins[k] - eb) / eb;
  }
  df = std::max(1, columns - 1);
  critical = kCritical[std::min(df, 15) - 1];
}

void printDistribution(const char* what, const std::vector<double>& game, const std::vector<double>& tuned) {
  const bench::Spread g = bench::spreadOf(game), t = bench::spreadOf(tuned);
  std::vector<double> gs = game, ts = tuned;
  std::sort(gs.begin(), gs.end());
  std::sort(ts.begin(), ts.end());
  const double d = ksDistance(game, tuned), crit = ksCritical(game.size(), tuned.size());
  std::printf(
      "%-16s game median %6.2f s (p10 %6.2f, p90 %6.2f, n %zu) | tuned median %6.2f s (p10 %6.2f, p90 %6.2f, n %zu) | "
      "KS D %.3f (%s %.3f)\n",
      what, g.median, bench::percentile(gs, 0.1), bench::percentile(gs, 0.9), game.size(), t.median,
      bench::percentile(ts, 0.1), bench::percentile(ts, 0.9), tuned.size(), d,
      d < crit ? "same at 5%, <" : "DIFFERS, >=", crit);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args a = bench::parseArgs(argc, argv);
  Summary game, tuned;
  int sameOrder = 0, races = 0;
  for (int s = 0; s < a.seeds; ++s) {
    const std::uint64_t seed = a.seed + std::uint64_t(s);
    const std::vector<Race> g = tournament(a, seed, {});
    const std::vector<Race> t = tournament(a, seed, a.tuning);
    for (const Race& r : g) game.add(r);
    for (const Race& r : t) tuned.add(r);
    for (std::size_t i = 0; i < std::min(g.size(), t.size()); ++i) {
      ++races;
      sameOrder += g[i].places == t[i].places;
    }
  }
  std::printf("tuning '%s' against the game's settings, seeds %llu..%llu\n", a.tuningText.c_str(),
              static_cast<unsigned long long>(a.seed),
              static_cast<unsigned long long>(a.seed + std::uint64_t(a.seeds) - 1));
  std::printf("races %d | %d | places filled %.3f | %.3f of 8 | complete %d | %d | marbles lost %.3f | %.3f per race\n",
              game.races, tuned.races, game.filled / game.races, tuned.filled / tuned.races, game.complete,
              tuned.complete, game.lost / game.races, tuned.lost / tuned.races);
  printDistribution("first finisher", game.first, tuned.first);
  printDistribution("eighth finisher", game.eighth, tuned.eighth);
  printDistribution("track scene", game.length, tuned.length);
  double chi = 0, critical = 0;
  int df = 0;
  chiSquare(game, tuned, chi, df, critical);
  std::printf("winners: chi-square %.2f, %d degrees of freedom (%s %.2f)\n", chi, df,
              chi < critical ? "same at 5%, <" : "DIFFERS, >=", critical);
  std::printf("same finishing order in %d of %d races\n", sameOrder, races);
  std::printf("track frames: game %.2f s, tuned %.2f s of wall time: %.3fx the game's cost\n", game.wall, tuned.wall,
              tuned.wall / game.wall);
  return 0;
}
