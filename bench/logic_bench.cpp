// The game logic of a frame against a hand-written loop doing the same work. Two scenes:
//  - Standings: sixteen markers pinned to their racer's points, five board places showing
//    their racer's flag and points;
//  - the podium of a track (Track1) as a player sees it: the race run until its fourth
//    finisher, then four podium places and three panel places showing their finisher's flag,
//    the leader camera, the start and tournament watchers.
// The engine runs whole frames of the loaded scene with the time scale at 0 (no physics, so
// what is left is the frame's own work and the component steps). The hand loop does the same
// store reads and writes the same flags, positions and texts into plain objects that it reaches
// through pointers, as the displays reach theirs through references; like any frame loop worth
// the name it writes a bank's flags only when the code it shows changes. Both are timed in
// alternating batches of frames.

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.h"
#include "displays/standings/nacist_body.h"
#include "game_run.h"
#include "race/ExampleClass.h"
#include "state/keys.h"
#include "state/roster.h"

namespace {

using marbles::kRacerCount;
using marbles::kRoster;

constexpr int kBatch = 50;
constexpr int kBatches = 400;

// The hand loop's scene: plain objects, reached through pointers as the displays reach theirs
// through references, each write a store into its own object.
struct alignas(64) HandObject {  // a cache line each, as objects of their own
  bool active = false;
  platform::Vec3 position{};
};

struct HandScene {
  std::vector<HandObject> objects = std::vector<HandObject>(256);
  std::size_t used = 0;
  HandObject* make() { return &objects.at(used++); }
};

// Sixteen flags and the code they show.
struct Flags {
  std::array<HandObject*, kRacerCount> flag{};
  std::string shown;
};

Flags bankOf(HandScene& scene) {
  Flags f{};
  for (HandObject*& o : f.flag) o = scene.make();
  return f;
}

void select(Flags& bank, std::string_view code) {
  if (code == bank.shown) return;
  const int k = marbles::rosterIndex(code);
  if (k < 0) return;
  for (std::size_t i = 0; i < kRacerCount; ++i) bank.flag[i]->active = int(i) == k;
  bank.shown = code;
}

// ----- Standings -----

struct HandStandings {
  HandScene scene;
  std::array<HandObject*, kRacerCount> markers{};
  std::array<Flags, 5> board{};
  std::array<std::string, 5> text;

  HandStandings() {
    for (HandObject*& m : markers) m = scene.make();
    for (Flags& f : board) f = bankOf(scene);
  }

  void frame(platform::SaveStore& s) {
    for (std::size_t i = 0; i < kRacerCount; ++i)
      if (const auto depth = marbles::nacist_body::depthOf(s.GetInt(kRoster[i]))) markers[i]->position.z = *depth;
    for (std::size_t p = 0; p < board.size(); ++p) {
      const std::string a = s.GetString(marbles::kStandingSlotKeys[p]);
      if (marbles::rosterIndex(a) < 0) continue;
      select(board[p], a);
      text[p] = std::to_string(s.GetInt(a)) + "b";
    }
  }
};

void fillStandings(platform::SaveStore& s) {
  for (std::size_t i = 0; i < kRacerCount; ++i) s.SetInt(kRoster[i], std::int32_t(i * 2 % 17));
  for (std::size_t p = 0; p < marbles::kStandingSlotKeys.size(); ++p)
    s.SetString(marbles::kStandingSlotKeys[p], kRoster[(p * 5) % kRacerCount]);
}

// ----- the podium of a track -----

struct HandPodium {
  HandScene scene;
  std::array<Flags, 5> podium{};  // place 1 has two banks
  std::array<Flags, 3> panel{};
  std::array<std::string, 4> shown;  // what the podium places show, read on a finish only
  HandObject* camera = scene.make();
  HandObject* leader = scene.make();  // null while the scene has none, as the camera finds it
  HandObject* podiumRoot = scene.make();
  platform::Vec3 cameraVelocity{};
  std::int32_t tournament = 0, start = 0;

  HandPodium() {
    for (Flags& f : podium) f = bankOf(scene);
    for (Flags& f : panel) f = bankOf(scene);
  }

  void frame(platform::SaveStore& s, float dt) {
    if (leader) {
      const marbles::SmoothStep c = marbles::criticallyDampedStep(camera->position, leader->position, cameraVelocity,
                                                                  0.3f, dt);
      camera->position = c.position;
      cameraVelocity = c.velocity;
    }
    tournament = s.GetInt(marbles::kTournamentKey);
    if (tournament == 1) podiumRoot->active = true;
    start = s.GetInt(marbles::kStartKey);
    select(podium[0], shown[0]);
    select(podium[4], shown[0]);
    for (std::size_t p = 1; p < 4; ++p) select(podium[p], shown[p]);
    for (std::size_t p = 0; p < panel.size(); ++p) select(panel[p], s.GetString(marbles::kFinishSlotKeys[p]));
  }
};

// Runs a tournament's first race, started as the start control would, until its fourth finisher
// is on the podium. Without autoplay nothing moves on from the podium.
void runToPodium(const char* scene, engine::Runtime& rt) {
  constexpr int kMostFrames = 60 * 600;
  rt.store().SetInt(marbles::kTournamentKey, 1);
  rt.start(scene);
  rt.frame();
  platform::Component* start = rt.findComponent("start");
  if (!start || !rt.invoke(*start, "Startclick")) {
    std::fprintf(stderr, "logic_bench: %s has no start control\n", scene);
    std::exit(1);
  }
  for (int f = 0; f < kMostFrames && rt.store().GetString(marbles::kFinishSlotKeys[3]).empty(); ++f) rt.frame();
  if (rt.store().GetString(marbles::kFinishSlotKeys[3]).empty()) {
    std::fprintf(stderr, "logic_bench: %s had no fourth finisher in %d frames\n", scene, kMostFrames);
    std::exit(1);
  }
}

// ----- timing -----

// Alternating batches; each engine batch is set against the hand batch that follows it, and
// the medians of the batches stand for the repetition, so a batch that the machine interrupted
// does not.
template <class Engine, class Hand>
double ratioOf(Engine&& engineFrame, Hand&& handFrame, double& engineNs, double& handNs) {
  std::vector<double> e, h, r;
  for (int b = 0; b < kBatches; ++b) {
    const double t0 = bench::nowSeconds();
    for (int i = 0; i < kBatch; ++i) engineFrame();
    const double t1 = bench::nowSeconds();
    for (int i = 0; i < kBatch; ++i) handFrame();
    const double t2 = bench::nowSeconds();
    e.push_back(1e9 * (t1 - t0) / kBatch);
    h.push_back(1e9 * (t2 - t1) / kBatch);
    r.push_back((t1 - t0) / (t2 - t1));
  }
  engineNs = bench::spreadOf(e).median;
  handNs = bench::spreadOf(h).median;
  return bench::spreadOf(r).median;
}

struct Figures {
  std::vector<double> ratio, engineNs, handNs;
};

void measure(const bench::Args& a, const char* scene, Figures& f) {
  const bool standings = std::string_view(scene) == "Standings";
  bench::GameRun g(a, false);
  engine::Runtime& rt = *g.rt;
  if (standings) {
    rt.start(scene);
    rt.frame();  // the sweep's scene start clears the board's slots
    fillStandings(rt.store());
  } else {
    runToPodium(scene, rt);
  }
  rt.setTimeScale(0);
  rt.frames(2);
  auto hs = std::make_unique<HandStandings>();
  auto hp = std::make_unique<HandPodium>();
  for (std::size_t p = 0; p < 4; ++p) hp->shown[p] = rt.store().GetString(marbles::kFinishSlotKeys[p]);
  if (!rt.findByTag("first")) hp->leader = nullptr;  // the leader finished: the camera holds still
  platform::SaveStore& store = rt.store();
  double engineNs = 0, handNs = 0;
  const double r = standings ? ratioOf([&] { rt.frame(); },
                                       [&] {
                                         hs->frame(store);
                                         benchmark::ClobberMemory();
                                       },
                                       engineNs, handNs)
                             : ratioOf([&] { rt.frame(); },
                                       [&] {
                                         hp->frame(store, rt.deltaTime());
                                         benchmark::ClobberMemory();
                                       },
                                       engineNs, handNs);
  f.ratio.push_back(r);
  f.engineNs.push_back(engineNs);
  f.handNs.push_back(handNs);
  std::printf("%s: engine frame %.0f ns, hand loop %.0f ns, ratio %.2f\n", scene, engineNs, handNs, r);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args a = bench::parseArgs(argc, argv);
  Figures standings, podium;
  for (int r = 0; r < a.reps; ++r) {
    measure(a, "Standings", standings);
    measure(a, "Track1", podium);
  }
  bench::row("standings logic / hand loop", bench::spreadOf(standings.ratio), "x", "<= 2");
  bench::row("standings logic frame", bench::spreadOf(standings.engineNs), "ns", "");
  bench::row("podium (Track1) logic / hand loop", bench::spreadOf(podium.ratio), "x", "<= 2");
  bench::row("podium (Track1) logic frame", bench::spreadOf(podium.engineNs), "ns", "");
  return 0;
}
