// The game's own track with sound, on SDL's disk audio driver: the start gate beeps, marbles
// click, and the first racer through the finish line rings the chime in that very frame.

#include <gmock/gmock.h>

#include <set>

#include "disk_audio.h"
#include "engine/audio/sound_system.h"
#include "scene/game_scenes_support.h"

namespace soundtest {
namespace {

using engine::audio::Clip;
using engine::audio::SoundEvent;

TEST(GameSound, ATrackBeepsClicksAndChimesAtTheFirstFinish) {
  DiskAudio disk;
  gamescenes::Game g(3);
  engine::audio::SoundOptions o;
  o.device = true;
  auto sound = std::make_unique<engine::audio::SoundSystem>(*g.rt, o);
  ASSERT_TRUE(sound->mixer().audible());
  ASSERT_TRUE(g.rt->start("Track1"));
  g.rt->frame();
  g.rt->press("start");
  std::uint64_t firstFinish = 0;
  while (firstFinish == 0 && g.rt->realtimeSinceLaunch() < gamescenes::kRaceBoundSeconds) {
    g.rt->frame();
    if (!g.rt->store().GetString("x1").empty()) firstFinish = g.rt->frameCount();
  }
  ASSERT_NE(firstFinish, 0u) << "nobody finished";
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();

  std::vector<std::uint64_t> chimes, beeps, go;
  int clicks = 0;
  for (const SoundEvent& e : sound->events()) {
    if (e.clip == Clip::Chime) chimes.push_back(e.frame);
    if (e.clip == Clip::Beep) beeps.push_back(e.frame);
    if (e.clip == Clip::BeepLong) go.push_back(e.frame);
    if (e.clip == Clip::Click) {
      ++clicks;
      EXPECT_LT(e.voice, sound->mixer().voices(engine::audio::Pool::Contacts));
    }
  }
  EXPECT_THAT(chimes, ::testing::ElementsAre(firstFinish));
  EXPECT_THAT(beeps, ::testing::ElementsAre(0));  // the gate opened before the second beep
  EXPECT_THAT(go, ::testing::ElementsAre(2));     // pressed for the second frame
  EXPECT_GT(clicks, 20);

  sound->drain(2);
  sound.reset();
  EXPECT_GT(peakOf(disk.samples()), 1000);
}

// What marks a race and a menu: the winner's fanfare once as the winner is in, a flourish for
// each other podium place, hits of more than one kind, and music as the Menu and the standings
// come up.
TEST(GameSound, TheWinnerHasAFanfareThePodiumFlourishesAndTheMenuHasMusic) {
  gamescenes::Game g(3);
  engine::audio::SoundOptions o;
  o.recordClicks = true;  // no device here: the hits are recorded, not heard
  auto sound = std::make_unique<engine::audio::SoundSystem>(*g.rt, o);
  ASSERT_TRUE(g.rt->start("Track1"));
  g.rt->frame();
  g.rt->press("start");
  std::uint64_t winner = 0;
  while (g.rt->store().GetString("x3").empty() && g.rt->realtimeSinceLaunch() < gamescenes::kRaceBoundSeconds) {
    g.rt->frame();
    if (winner == 0 && !g.rt->store().GetString("x1").empty()) winner = g.rt->frameCount();
  }
  ASSERT_NE(winner, 0u) << "nobody finished";
  std::vector<std::uint64_t> fanfares;
  int flourishes = 0;
  std::set<Clip> hitKinds;
  for (const SoundEvent& e : sound->events()) {
    if (e.clip == Clip::Fanfare) fanfares.push_back(e.frame);
    flourishes += e.clip == Clip::Flourish;
    if (e.clip == Clip::Click || e.clip == Clip::ClickHigh || e.clip == Clip::Knock) hitKinds.insert(e.clip);
  }
  EXPECT_THAT(fanfares, ::testing::ElementsAre(winner));
  EXPECT_EQ(flourishes, 2);
  EXPECT_GE(hitKinds.size(), 2u);
  for (const char* scene : {"Menu", "Standings"}) {
    SCOPED_TRACE(scene);
    ASSERT_TRUE(g.rt->start(scene));
    g.rt->frame();
    bool music = false;
    for (const SoundEvent& e : sound->events())
      music = music || (e.clip == Clip::Music && e.frame == g.rt->frameCount() - 1);
    EXPECT_TRUE(music);
  }
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

}  // namespace
}  // namespace soundtest
