// Following a racer: the leader camera's rig glides after the chosen racer with the follower's
// own glide, and goes back to the leader with the velocity it had; the side list's rows and
// the keys' calls choose whom.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "race/ExampleClass.h"
#include "scene/game_scenes_support.h"
#include "watch_fixture.h"

namespace {

using platform::Vec3;

// A flat track with three racers standing on it, a ahead of b ahead of c; a leads.
class FollowTest : public watchtest::WatchTest {
 protected:
  // The track has no drop, so the racers stay near z 9, 6 and 3 and the order a, b, c holds while
  // the tests run.
  void SetUp() override {
    startScene("Follow", R"({"objects": [
      {"name": "camera", "position": [0, 6, -6], "components": [{"class": "ExampleClass", "fields": {"smoothTime": 0.3}}]},
      {"name": "track", "position": [0, 0, 0], "physics": {"kind": "static", "colliders": [
        {"shape": "ramp", "length": 20, "width": 6, "drop": 0, "walls": 1}]}},
      )" + watchtest::marble("a", 0, 0.26f, 9) +
                             "," + watchtest::marble("b", 1, 0.26f, 6) + "," + watchtest::marble("c", -1, 0.26f, 3) +
                             R"(]})");
    rt->findByName("a")->setTag("first");
    rt->frames(5);
    // A plain pointer into the scene's own component: it is good only while this scene and its
    // camera stand.
    follower = rt->findByName("camera")->find<marbles::ExampleClass>();
  }
  Vec3 rig() const { return rt->findByName("camera")->position(); }
  // Gives "leader" both when nobody is followed and when the target no longer leads to an object,
  // so the tests can compare one string for either case.
  std::string followed() const {
    const platform::SceneObject* o = watch->camera().following() ? watch->camera().target().get() : nullptr;
    return o ? o->name() : "leader";
  }

  marbles::ExampleClass* follower = nullptr;
};

TEST_F(FollowTest, TheRigGlidesAfterTheChosenRacerWithTheFollowersOwnStep) {
  // Places count from 1 but the order is indexed from 0, so place 2 is entry 1. Checking for b
  // first ties the later goal to the right racer.
  ASSERT_EQ(watch->order().racer(std::size_t(watch->order().order()[1])).code, "b");
  ASSERT_TRUE(watch->followPlace(2));
  EXPECT_FALSE(follower->frameEnabled()) << "the scene's follower waits while the player follows";
  // All three are read before the frame, as the expected step must start from the same position,
  // goal and velocity as the rig's.
  const Vec3 before = rig(), goal = rt->findByName("b")->position(), v = follower->velocity;
  rt->frame();
  // The 0.3 repeats the camera's smoothTime in SetUp, and the two must change together. deltaTime
  // is read after the frame so that it is the step that frame used.
  const marbles::SmoothStep want = marbles::criticallyDampedStep(before, goal, v, 0.3f, rt->deltaTime());
  EXPECT_NEAR(rig().x, want.position.x, 1e-4f);
  EXPECT_NEAR(rig().z, want.position.z, 1e-4f);
  rt->frames(120);
  EXPECT_NEAR(rig().x, goal.x, 0.05f);
  EXPECT_NEAR(rig().z, goal.z, 0.05f);

  // Ten frames are about a sixth of a second, less than the smooth time, so the rig is still
  // moving when it is handed back. A settled glide would have almost no velocity to check.
  ASSERT_TRUE(watch->followPlace(3));  // on to c, from the motion it has
  rt->frames(10);
  watch->followLeader();
  EXPECT_TRUE(follower->frameEnabled());
  // Read before another frame runs, so this is the velocity handed over and not one the follower
  // has since worked out.
  const Vec3 handed = follower->velocity;
  EXPECT_GT(std::fabs(handed.x) + std::fabs(handed.z), 0.1f) << "the glide's velocity is handed back";
  rt->frame();
  EXPECT_EQ(follower->target.get(), rt->findByName("a").get()) << "the follower takes the leader again";
}

TEST_F(FollowTest, KeysChooseByPlaceTabGoesOnAndALostRacerEndsIt) {
  const struct {
    const char* what;
    std::function<bool(engine::watch::RaceWatch&)> act;
    std::string followed;
  } steps[] = {
      {"the second place", [](auto& w) { return w.followPlace(2); }, "b"},
      {"Tab: the next", [](auto& w) { return w.followNext(); }, "c"},
      {"Tab after the last: round to the second", [](auto& w) { return w.followNext(); }, "b"},
      {"the first place is the leader camera", [](auto& w) { return w.followPlace(1); }, "leader"},
      {"Tab from the leader camera", [](auto& w) { return w.followNext(); }, "b"},
      {"no such place", [](auto& w) { return !w.followPlace(9); }, "b"},
      {"F",
       [](auto& w) {
         // followLeader's result is not used, so the step reports true itself to fit the table.
         w.followLeader();
         return true;
       },
       "leader"},
  };
  // The steps share one watch, and each starts from the racer the last one left: b, c, b, leader,
  // b, still b after the refused place, then leader.
  for (const auto& s : steps) {
    EXPECT_TRUE(s.act(*watch)) << s.what;
    EXPECT_EQ(followed(), s.followed) << s.what;
  }
  watch->followPlace(3);
  rt->findByName("c")->destroy();
  rt->frames(2);
  EXPECT_EQ(followed(), "leader");
  EXPECT_TRUE(follower->frameEnabled());
}

// In the game's Track1, a tap on a row of the side list follows the racer shown there.
TEST(OrderListTaps, ARowsTapFollowsItsRacerAndTheFirstRowTheLeader) {
  gamescenes::Game g(4);
  ASSERT_TRUE(g.rt->start("Track1"));
  g.rt->frame();
  g.rt->press("start");
  g.rt->frames(600);
  auto rectOf = [&](const std::string& path) {
    for (const engine::ui::Element& e : g.rt->screen().elements)
      if (e.path == path) return e.rect;
    // The lambda returns a value, so a fatal assertion cannot be used here. It records the failure
    // and returns an empty rectangle, and the test goes on.
    ADD_FAILURE() << path << " is not on the screen";
    return engine::ui::Rect{};
  };
  const engine::ui::Rect third = rectOf("Canvas/order/row3/name");
  // Taken before the tap because the race is still running: the racer in third place may be
  // another one a frame later, while the target must stay the one tapped.
  const std::string shown = g.watch->order().racer(g.watch->order().order()[2]).code;
  g.rt->tap(third.x + third.w / 2, third.y + third.h / 2);
  g.rt->frame();
  ASSERT_TRUE(g.watch->camera().following());
  EXPECT_EQ(g.watch->camera().target()->name(), shown);
  // Only the place is compared, as the name beside it may have changed with the order.
  EXPECT_EQ(g.rt->findByName("Canvas")->descendant("order/row3/name")->find<platform::Label>()->text().substr(0, 3),
            "3. ");
  // The flag is tapped here and the name above, so both parts of a row are covered.
  const engine::ui::Rect first = rectOf("Canvas/order/row1/flag");
  g.rt->tap(first.x + first.w / 2, first.y + first.h / 2);
  g.rt->frame();
  EXPECT_FALSE(g.watch->camera().following());
  // The message after << is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}

}  // namespace

// The side list shows the first places, then the pick and the racer followed wherever they are;
// a tap on its toggle opens every place, and a row's tap follows the racer it shows.
TEST(OrderListShort, TheFirstPlacesThePickAndTheFollowedAndAllOnATap) {
  gamescenes::Game g(4);
  ASSERT_TRUE(g.rt->start("Track1"));
  g.rt->setWindowSize(1280, 720);
  g.rt->frame();
  g.rt->press("start");
  g.rt->frames(600);
  const auto& order = g.watch->order();
  auto placeOf = [&](int k) { return order.racer(order.order()[std::size_t(k - 1)]).code; };
  const platform::Object list = g.rt->findByName("Canvas")->descendant("order");
  auto shown = [&] {
    std::vector<std::string> out;
    for (int k = 1; k <= 16; ++k) {
      const platform::Object row = list->descendant("row" + std::to_string(k));
      if (row->activeSelf()) out.push_back(row->descendant("name")->find<platform::Label>()->text().substr(0, 3));
    }
    return out;
  };
  auto rectOf = [&](const std::string& path) {
    for (const engine::ui::Element& e : g.rt->screen().elements)
      if (e.path == path) return e.rect;
    ADD_FAILURE() << path << " is not on the screen";
    return engine::ui::Rect{};
  };
  auto tap = [&](const std::string& path) {
    const engine::ui::Rect r = rectOf(path);
    g.rt->tap(r.x + r.w / 2, r.y + r.h / 2);
    g.rt->frames(2);
  };
  EXPECT_EQ(shown(), (std::vector<std::string>{"1. ", "2. ", "3. ", "4. ", "5. "}));
  ASSERT_TRUE(g.watch->followPlace(12));
  const std::string twelfth = placeOf(12);
  g.rt->frames(2);
  EXPECT_EQ(shown(), (std::vector<std::string>{"1. ", "2. ", "3. ", "4. ", "5. ", "12."}));
  tap("Canvas/order/more");
  EXPECT_EQ(shown().size(), 16u);
  tap("Canvas/order/more");
  ASSERT_EQ(shown().size(), 6u);
  g.watch->followLeader();
  tap("Canvas/order/row6/name");  // the twelfth place's row, until the list changes
  ASSERT_TRUE(g.watch->camera().following());
  EXPECT_EQ(g.watch->camera().target()->name(), twelfth);
  EXPECT_TRUE(g.errors.empty()) << g.errors.front();
}
