// How well a race can be watched: for every track and seeds S..S+N-1 (--seed, --seeds; 20 by
// default), the share of race frames (start to the winner's finish) in which the leader by the
// race order is seen in the 1280x720 picture (inside the view, behind no opaque piece, under
// no panel), the longest stretch without it, the frames drawn from inside a piece or its
// hollow, and why the leader was not seen (out of the picture, behind a piece, under a panel). Targets: seen in at least 95% of the frames on every track, inside in none. Not part
// of tools/bench.sh: it plays sixty races.

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_util.h"
#include "engine/watch/view_check.h"
#include "game_run.h"

int main(int argc, char** argv) {
  bench::Args a = bench::parseArgs(argc, argv);
  if (a.seeds == 100) a.seeds = 20;  // the default of benches that race many seeds is 100
  std::printf("%-8s %6s %8s %10s %12s %8s %8s %8s %8s\n", "track", "races", "frames", "seen", "longest (s)", "inside",
              "out", "behind", "panel");
  for (const char* track : {"Track1", "Track2", "Track3"}) {
    engine::watch::ViewTally all;
    int races = 0;
    for (int k = 0; k < a.seeds; ++k) {
      bench::GameRun g(a, a.seed + std::uint64_t(k), a.tuning, false);
      const engine::watch::ViewTally t = engine::watch::watchRace(*g.rt, *g.watch, track, "start");
      races += t.finished ? 1 : 0;
      all += t;
    }
    std::printf("%-8s %6d %8d %9.1f%% %12.2f %8d %8d %8d %8d\n", track, races, all.frames, 100 * all.share(),
                all.longestHidden, all.inside, all.outOfFrame, all.behindPiece, all.underPanel);
    bench::row(std::string(track) + " leader seen", {100 * all.share(), 100 * all.share(), 100 * all.share()}, "%",
               ">= 95");
    bench::row(std::string(track) + " view inside a piece",
               {double(all.inside), double(all.inside), double(all.inside)}, "frames", "0");
  }
  return 0;
}
