// Engine frames against raw Bullet on the game's own tracks. The tournament runs as the player
// runs it; whenever a track scene is on, a raw Bullet world is built from the same scene file
// (raw_world.h), and the engine's whole frame is timed (physics step, trigger entries and their
// dispatch, input, timers, component steps, store commit) while the raw world records what game
// code did to the bodies before each frame. Every ten seconds of race, the raw world replays
// those frames on its own: it takes over each frame's record (untimed) and its step is timed.
// Per track and repetition: the ratio of the two sums.
// Each side runs alone for a stretch, as a game would. Stepped in lockstep, interleaved frame by
// frame, the world that stepped first in a frame ran some 6% slower than the one after it,
// whichever it was, which a fixed order credited to one side (1.17x engine first, 1.03x raw
// first). Whole tracks one after the other were fair but at the mercy of the host: a busy
// minute slowed one side only. Stretches of 600 frames put both sides in the same minute and
// leave the cost of taking over a cold cache small (stretches of 10 frames added some 2%).
// Also reported: how far the two worlds' marbles drifted apart, and the contact manifolds of
// the raw world per step, so a reader can see both simulated the same race.

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench_util.h"
#include "game_run.h"
#include "raw_world.h"

namespace {

constexpr float kStep = 1.0f / 60;
constexpr int kMaxFrames = 60 * 60 * 20;  // a tournament that never ends stops here
constexpr std::size_t kStretch = 600;     // frames each side runs alone before the other

struct Track {
  double engine = 0, raw = 0;  // seconds, summed over the track's frames
  long frames = 0;
  long manifolds = 0;
  double drift = 0;
  long apart = -1;           // the first frame where a marble differs at all; -1: none
  std::size_t replayed = 0;  // frames of the engine's record the raw world has stepped
};

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::unique_ptr<bench::RawWorld> rawWorldOf(const bench::Args& a, const std::string& scene, bench::GameRun& g) {
  const std::string file = a.scenes + "/" + scene + ".json";
  engine::SceneErrors errors;
  const engine::scene::StagedScene staged = engine::scene::stageScene(readFile(file), file, g.registry, errors);
  return std::make_unique<bench::RawWorld>(staged, *g.rt, a.tuning);
}

// The raw world's run of the frames the engine recorded since its last one.
void replay(bench::RawWorld& raw, Track& t) {
  for (std::size_t& k = t.replayed; k < raw.recordedFrames(); ++k) {
    raw.replay(k);
    const double t0 = bench::nowSeconds();
    raw.step(kStep);
    const double t1 = bench::nowSeconds();
    t.raw += t1 - t0;
    t.manifolds += raw.manifolds();
    t.drift = std::max(t.drift, raw.replayDivergence(k));
    if (t.apart < 0 && t.drift > 0) t.apart = long(k) + 1;
  }
}

std::map<std::string, Track> tournament(const bench::Args& a) {
  bench::GameRun g(a);
  std::map<std::string, Track> out;
  g.rt->start("Menu");
  std::unique_ptr<bench::RawWorld> raw;
  std::string rawScene;
  for (int f = 0; f < kMaxFrames; ++f) {
    // A track's load is done just before its frame rather than at the frame's start, so that
    // the raw world is built from the state the engine's first step of the track starts from.
    // The track's load steps read the clock one frame earlier than in the player.
    if (const std::string next = g.rt->pendingScene(); !next.empty() && bench::isTrack(next)) g.rt->loadPending();
    const std::string scene = g.rt->activeSceneName();
    if (scene == "Standings") break;
    if (bench::isTrack(scene) && rawScene != scene) {
      if (raw) replay(*raw, out[rawScene]);  // the track before it ended by loading this one
      raw = rawWorldOf(a, scene, g);
      rawScene = scene;
      out[scene].replayed = 0;  // a new world, with a record of its own
    }
    if (!raw) {
      g.rt->frame();
      continue;
    }
    raw->record();
    const double t0 = bench::nowSeconds();
    g.rt->frame();
    const double t1 = bench::nowSeconds();
    if (g.rt->activeSceneName() != scene) {  // this frame loaded the next scene: not counted
      raw->dropLastRecord();
      replay(*raw, out[scene]);
      raw.reset();
      rawScene.clear();
      continue;
    }
    raw->recordEngine();
    Track& t = out[scene];
    t.engine += t1 - t0;
    ++t.frames;
    if (raw->recordedFrames() - t.replayed >= kStretch) replay(*raw, t);
  }
  if (raw) replay(*raw, out[rawScene]);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args a = bench::parseArgs(argc, argv);
  std::map<std::string, std::vector<double>> ratio, engineUs, rawUs, drift, contacts;
  for (int r = 0; r < a.reps; ++r) {
    for (const auto& [scene, t] : tournament(a)) {
      if (t.frames == 0) continue;
      ratio[scene].push_back(t.engine / t.raw);
      engineUs[scene].push_back(1e6 * t.engine / double(t.frames));
      rawUs[scene].push_back(1e6 * t.raw / double(t.frames));
      drift[scene].push_back(t.drift);
      contacts[scene].push_back(double(t.manifolds) / double(t.frames));
      std::printf(
          "rep %d %s: %ld frames, engine %.1f us, raw %.1f us, ratio %.3f, drift %.3g from frame %ld, raw "
          "manifolds/step %.1f\n",
          r + 1, scene.c_str(), t.frames, engineUs[scene].back(), rawUs[scene].back(), ratio[scene].back(), t.drift,
          t.apart, contacts[scene].back());
    }
  }
  for (const auto& [scene, v] : ratio) {
    bench::row(scene + " engine frame / raw Bullet step", bench::spreadOf(v), "x", "<= 1.05");
    bench::row(scene + " engine frame", bench::spreadOf(engineUs[scene]), "us", "");
    bench::row(scene + " raw Bullet step", bench::spreadOf(rawUs[scene]), "us", "");
    bench::row(scene + " marbles apart at most", bench::spreadOf(drift[scene]), "m", "");
  }
  return 0;
}
