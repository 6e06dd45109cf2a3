// The measure of a watchable race, frame by frame: the leader counts as seen only inside the
// picture, with no opaque piece before it and no panel over it; the view counts as inside when
// it is in a piece or down in one's hollow.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/watch/view_check.h"
#include "watch_fixture.h"

namespace {

using platform::Vec3;

class ViewCheckTest : public watchtest::WatchTest {
 protected:
  // The view at the origin looking along +z; `pieces` around it.
  engine::DrawList picture(const std::string& pieces) {
    startScene("V",
               R"({"objects": [{"name": "eye", "components": [{"class": "Camera", "fields": {"fieldOfView": 60}}]})" +
                   (pieces.empty() ? "" : ", " + pieces) + "]}");
    engine::DrawList list;
    rt->fillDrawList(list);
    list.screenWidth = 1280;
    list.screenHeight = 720;
    return list;
  }
};

std::string box(const char* name, Vec3 at, Vec3 size, const char* colour) {
  auto n = [](float v) { return std::to_string(v); };
  return std::string(R"({"name": ")") + name + R"(", "position": [)" + n(at.x) + "," + n(at.y) + "," + n(at.z) +
         R"(], "visual": {"colour": ")" + colour + R"("}, "physics": {"kind": "static", "colliders": [
           {"shape": "box", "size": [)" +
         n(size.x) + "," + n(size.y) + "," + n(size.z) + "]}]}}";
}

TEST_F(ViewCheckTest, TheLeaderIsSeenOnlyInThePictureInTheOpenAndTheViewNeverInAPiece) {
  const struct {
    const char* what;
    std::string pieces;
    Vec3 leader;
    std::function<void(engine::DrawList&)> screen;
    bool seen, inside;
  } cases[] = {
      {"ahead in the open", "", {0, 0, 10}, nullptr, true, false},
      {"behind the view", "", {0, 0, -10}, nullptr, false, false},
      {"off to the side", "", {20, 0, 10}, nullptr, false, false},
      {"behind a wall", box("wall", {0, 0, 5}, {6, 6, 0.2f}, "#808080"), {0, 0, 10}, nullptr, false, false},
      {"behind glass", box("glass", {0, 0, 5}, {6, 6, 0.2f}, "#e0f2fe8c"), {0, 0, 10}, nullptr, true, false},
      {"under a panel",
       "",
       {0, 0, 10},
       [](engine::DrawList& l) {
         engine::ScreenItem panel;
         panel.x = 600, panel.y = 300, panel.w = 100, panel.h = 100;
         panel.hasImage = true;
         panel.colour = {0, 0, 0, 0.9f};
         l.screen.push_back(panel);
       },
       false,
       false},
      {"the view in a block", box("block", {0, 0, 0}, {2, 2, 2}, "#808080"), {0, 0, 10}, nullptr, false, true},
      {"the view just over a floor",
       box("floor", {0, -1, 0}, {4, 0.2f, 4}, "#808080"),
       {0, 0, 10},
       nullptr,
       true,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::DrawList list = picture(c.pieces);
    if (c.screen) c.screen(list);
    const engine::watch::ViewJudgement j = engine::watch::judgeView(*rt, list, c.leader);
    EXPECT_EQ(j.seen(), c.seen);
    EXPECT_EQ(j.viewInside, c.inside);
  }
}

// Races of each track on a few seeds, judged frame by frame as the bench does: each reaches the
// winner's finish, the leader is seen in at least 95% of its frames and the view is never in a
// piece.
TEST_F(ViewCheckTest, ARaceOfEachTrackIsMeasuredFromStartToTheWinnersFinish) {
  platform::Registry game;  // the whole game's components, as the track scenes need
  marbles::registerGame(game);
  for (const std::uint64_t seed : {1, 3})
    for (const char* track : {"Track1", "Track2", "Track3"}) {
      SCOPED_TRACE(std::string(track) + " seed " + std::to_string(seed));
      engine::RuntimeOptions o = testsupport::captureOptions(logs, &game);
      o.scenesDir = MARBLES_SOURCE_DIR "/scenes";
      o.seed = seed;
      restart(std::move(o), false, true);
      const engine::watch::ViewTally t = engine::watch::watchRace(*rt, *watch, track, "start");
      EXPECT_TRUE(t.finished);
      EXPECT_GT(t.frames, 60 * 10) << "the winner takes a while";
      EXPECT_GE(t.share(), 0.95);
      EXPECT_EQ(t.inside, 0);
    }
  watch.reset();
  rt.reset();  // before the registry its components came from
}

}  // namespace
