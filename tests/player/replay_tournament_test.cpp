// A seed's whole tournament with the finish replay pressed in every race, and every frame drawn
// as a window draws it, prints the golden file and leaves the saved state as a run without it.

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "autoplay_report.h"
#include "engine/watch/finish_replay.h"
#include "flow/neznicit.h"
#include "flow/transfer_data.h"
#include "game/register_game.h"
#include "player_process.h"
#include "sound_choice.h"

namespace {

constexpr std::uint64_t kSeed = 9;
constexpr std::uint64_t kFrameBound = 36000;  // the player's autoplay bound at 60 frames a second

struct Played {
  std::string report, store;
};

// The tournament as `marbles --autoplay --seed 9` plays it, printed as it prints it.
Played tournament(bool replays) {
  marbles::transfer_data::resetStatics();  // as in a new process
  marbles::neznicit::resetStatics();
  platform::Registry registry;
  marbles::registerGame(registry);
  engine::RuntimeOptions o;
  o.scenesDir = MARBLES_SOURCE_DIR "/scenes";
  o.seed = kSeed;
  o.autoplay = true;
  o.registry = &registry;
  o.log = [](platform::LogLevel, std::string_view) {};
  engine::Runtime rt(std::move(o));
  const player::RunSound sound(rt, true, {});
  engine::watch::RaceWatch watch(rt, marbles::watchOptions(kSeed, true));
  std::unique_ptr<engine::watch::FinishReplay> replay;
  if (replays) replay = std::make_unique<engine::watch::FinishReplay>(rt, watch);
  std::ostringstream out;
  out << "seed " << kSeed << "\n";
  player::AutoplayReport report(out, &watch);
  rt.start("Menu");
  report.observe(rt);
  engine::DrawList list;
  std::string race;  // the scene whose replay was last pressed
  int replayed = 0;  // frames drawn from a replay
  while (!report.finished() && rt.frameCount() < kFrameBound) {
    if (replay && replay->available() && race != rt.activeSceneName() + std::to_string(report.races())) {
      race = rt.activeSceneName() + std::to_string(report.races());
      for (const engine::ui::Element& e : rt.screen().elements)  // the control as a finger presses it
        if (e.path == "replay/control") rt.tap(e.rect.x + e.rect.w / 2, e.rect.y + e.rect.h / 2);
    }
    rt.frame();
    if (replay) rt.fillDrawList(list);
    if (replay && replay->playing()) ++replayed;
    report.observe(rt);
  }
  out << "tournament complete: " << report.races() << " race(s), " << rt.frameCount() << " frames, "
      << rt.realtimeSinceLaunch() << " s of game time, seed " << kSeed << "\n";
  std::string store;
  for (const engine::Store::Entry& e : rt.saveStore().entries()) store += e.key + "\t" + e.value + "\n";
  if (replays) {
    EXPECT_GT(replayed, 3 * 600) << "each race's replay played";
  }
  return {out.str(), store};
}

TEST(ReplayTournament, ReplaysPressedInEveryRaceChangeNeitherTheRacesNorTheSavedState) {
  const std::string golden = playertest::readFile(MARBLES_SOURCE_DIR "/tests/player/golden/tournament_seed_9.txt");
  ASSERT_FALSE(golden.empty()) << "the golden file is missing";
  const Played plain = tournament(false), replayed = tournament(true);
  EXPECT_EQ(plain.report, golden);
  EXPECT_EQ(replayed.report, golden);
  EXPECT_EQ(replayed.store, plain.store);
}

}  // namespace
