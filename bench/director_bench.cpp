// How the director shows a race beside the leader camera: for every track and seeds S..S+N-1
// (--seed, --seeds; 20 by default), judged per race frame (start to the winner's finish) as the
// view bench judges the leader: the share of frames with the leader seen, how many racers still
// running are seen on average, the frames drawn from inside a piece or its hollow, and the cuts
// a race. Not part of tools/bench.sh: it plays 120 races.

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_util.h"
#include "engine/watch/view_check.h"
#include "game_run.h"

namespace {

using engine::watch::CameraMode;

struct Tally {
  int races = 0, frames = 0, leaderSeen = 0, inside = 0, cuts = 0;
  double racersSeen = 0;
  int shotFrames[4] = {}, shotSeen[4] = {}, shotInside[4] = {};  // by the director's shot
};

// One race of `track` from the press of its start to the winner's finish, added to t.
void watch(bench::GameRun& g, const char* track, CameraMode camera, Tally& t) {
  engine::Runtime& rt = *g.rt;
  engine::watch::RaceWatch& w = *g.watch;
  if (!rt.start(track)) return;
  rt.frames(60);
  rt.press("start");
  if (camera == CameraMode::Director) w.direct();
  engine::DrawList list;
  for (int f = 0; f < 60 * 120 && w.order().finished() == 0; ++f) {
    rt.frame();
    if (!w.started()) continue;
    rt.fillDrawList(list);
    const engine::watch::RaceOrder& order = w.order();
    bool lead = true;
    for (std::size_t i : order.order()) {
      const engine::watch::RacerState& r = order.racer(i);
      const platform::Object o = rt.findByName(r.code);
      if (r.gone || !o) continue;
      const engine::watch::ViewJudgement j = engine::watch::judgeView(rt, list, o->position());
      t.racersSeen += j.seen() ? 1 : 0;
      if (lead) {
        t.leaderSeen += j.seen() ? 1 : 0;
        t.inside += j.viewInside ? 1 : 0;
        const int shot = int(w.director().shot());
        ++t.shotFrames[shot];
        t.shotSeen[shot] += j.seen() ? 1 : 0;
        t.shotInside[shot] += j.viewInside ? 1 : 0;
      }
      lead = false;
    }
    ++t.frames;
  }
  t.races += w.order().finished() > 0 ? 1 : 0;
  t.cuts += w.director().cuts();
}

}  // namespace

int main(int argc, char** argv) {
  bench::Args a = bench::parseArgs(argc, argv);
  if (a.seeds == 100) a.seeds = 20;  // the default of benches that race many seeds is 100
  std::printf("%-8s %-9s %6s %8s %8s %14s %8s %11s\n", "track", "camera", "races", "frames", "seen", "racers seen",
              "inside", "cuts/race");
  for (const char* track : {"Track1", "Track2", "Track3"})
    for (const CameraMode camera : {CameraMode::Leader, CameraMode::Director}) {
      Tally t;
      for (int k = 0; k < a.seeds; ++k) {
        bench::GameRun g(a, a.seed + std::uint64_t(k), a.tuning, false);
        watch(g, track, camera, t);
      }
      const double frames = t.frames > 0 ? t.frames : 1, races = t.races > 0 ? t.races : 1;
      const bool directed = camera == CameraMode::Director;
      const char* name = directed ? "director" : "leader";
      std::printf("%-8s %-9s %6d %8d %7.1f%% %14.2f %8d %11.1f\n", track, name, t.races, t.frames,
                  100 * t.leaderSeen / frames, t.racersSeen / frames, t.inside, t.cuts / races);
      if (directed)
        for (int k = 1; k < 4; ++k)
          std::printf("  %s shots: %d frames, leader seen %.1f%%, inside %d\n",
                      k == 1   ? "group"
                      : k == 2 ? "fight"
                               : "finish",
                      t.shotFrames[k], 100.0 * t.shotSeen[k] / std::max(1, t.shotFrames[k]), t.shotInside[k]);
      const std::string figure = std::string(track) + " " + name;
      const double seen = 100 * t.leaderSeen / frames, racers = t.racersSeen / frames;
      bench::row(figure + " leader seen", {seen, seen, seen}, "%", "");
      bench::row(figure + " racers seen", {racers, racers, racers}, "racers", "");
      bench::row(figure + " view inside a piece", {double(t.inside), double(t.inside), double(t.inside)}, "frames",
                 "0");
    }
  return 0;
}
