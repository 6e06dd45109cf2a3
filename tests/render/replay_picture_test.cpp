// The finish replay as drawn: a replayed frame shows the winner from the camera beside the line,
// and the photo of a close finish comes up in its panel as a picture of the scene.

#include <gtest/gtest.h>

#include <memory>

#include "engine/watch/finish_replay.h"
#include "engine/watch/race_watch.h"
#include "render_fixture.h"

namespace {

using rendertest::Picture;
using rendertest::Rgb;

bool bluish(Rgb c) { return c.b > 120 && c.b > 2 * c.r + 20 && c.b > 2 * c.g + 20; }

// A grey ramp, a red racer ahead of a blue one, and a camera far behind them all.
class ReplayPictureTest : public rendertest::RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    if (IsSkipped()) return;
    auto racer = [](const char* name, float x, float z, const char* colour) {
      return std::string(R"({"name": ")") + name + R"(", "position": [)" + std::to_string(x) + ", " +
             std::to_string(20.27f - 0.1f * z) + ", " + std::to_string(z) +
             R"(], "visual": {"shape": "sphere", "size": 0.5, "colour": ")" + colour +
             R"("}, "physics": {"kind": "dynamic", "friction": 0.3, "colliders": [{"shape": "sphere", "radius": 0.25}]}})";
    };
    scene(std::string(R"({"name": "track", "position": [0, 20, 0], "visual": {"shape": "none", "colour": "#9ca3af"},
             "physics": {"kind": "static", "colliders": [{"shape": "ramp", "length": 120, "width": 4, "drop": 12, "walls": 1}]}},
           {"name": "camera", "position": [0, 30, -20], "rotation": [20, 0, 0], "components": [{"class": "Camera",
             "fields": {"background": ")") +
          rendertest::kBackground + R"("}}]},)" + racer("a", -0.8f, 8, "#ff0000") + "," +
          racer("b", 0.8f, 6, "#0000ff"));
    engine::watch::WatchOptions w;
    w.finishSlotKeys = {"x1", "x2"};
    watch = std::make_unique<engine::watch::RaceWatch>(*rt, w);
    replay = std::make_unique<engine::watch::FinishReplay>(*rt, *watch);
    rt->start("test");  // again, now that they watch
    rt->frames(180);
    rt->saveStore().SetString("x1", "a");
    rt->frames(3);  // a photo finish: 0.05 s
    rt->saveStore().SetString("x2", "b");
    rt->frames(2);
  }
  void TearDown() override {
    replay.reset();
    watch.reset();
  }

  std::unique_ptr<engine::watch::RaceWatch> watch;
  std::unique_ptr<engine::watch::FinishReplay> replay;
};

TEST_F(ReplayPictureTest, TheReplayedFinishShowsTheWinnerFromBesideTheLine) {
  ASSERT_TRUE(replay->available());
  replay->play();
  const double winnerOver = replay->to() - 0.75 * 60 - 3;  // the tail after the second, who came 3 steps later
  while (replay->playing() && replay->shown() < winnerOver) rt->frame();
  ASSERT_TRUE(replay->playing());
  const Picture shot = picture(320, 180);
  EXPECT_TRUE(rendertest::reddish(shot.atFraction(0.5f, 0.5f))) << shot.atFraction(0.5f, 0.5f);
  const auto [bx, by] = shot.centroid(bluish);
  EXPECT_GT(bx, 0) << "the second is in the picture too";
  rt->findByName("b")->destroy();  // off the end of the track since
  rt->frame();
  const Picture gone = picture(320, 180);
  EXPECT_GT(gone.centroid(bluish).first, 0) << "a racer gone since is drawn where it was";
  replay->stop();
  const Picture live = picture(320, 180);
  EXPECT_FALSE(rendertest::reddish(live.atFraction(0.5f, 0.5f))) << "the live view looks elsewhere";
}

TEST_F(ReplayPictureTest, ThePhotoOfACloseFinishIsAPictureOfTheLineInItsPanel) {
  ASSERT_TRUE(replay->photoShown());
  rt->setWindowSize(640, 360);
  const Picture shot = picture(640, 360);
  const auto photo = std::find_if(list.screen.begin(), list.screen.end(), [](auto& s) { return s.snapshot; });
  ASSERT_NE(photo, list.screen.end());
  int red = 0, blue = 0;
  for (int y = int(photo->y) + 2; y < int(photo->y + photo->h) - 2; ++y)
    for (int x = int(photo->x) + 2; x < int(photo->x + photo->w) - 2; ++x) {
      red += rendertest::reddish(shot.at(x, y));
      blue += bluish(shot.at(x, y));
    }
  EXPECT_GT(red, 20) << "the winner and the line";
  EXPECT_GT(blue, 20) << "the second beside it";
}

}  // namespace
