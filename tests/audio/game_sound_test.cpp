// The game's own track with sound, on SDL's disk audio driver: the start gate beeps, marbles
// click, and the first racer through the finish line rings the chime in that very frame.

#include <gmock/gmock.h>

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

}  // namespace
}  // namespace soundtest
