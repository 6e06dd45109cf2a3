#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "displays/displays_fixture.h"
#include "race/ExampleClass.h"

namespace gametest {
namespace {

using platform::Vec3;

float length(Vec3 v) { return std::sqrt(dot(v, v)); }

class FollowerTest : public GameTest {
 protected:
  FollowerTest() {
    camera = rt->create("camera");
    follower = &camera->add<marbles::ExampleClass>();
  }
  platform::Object leaderAt(Vec3 at, const char* name = "leader") {
    platform::Object o = rt->create(name);
    o->setPosition(at);
    o->setTag("first");
    return o;
  }
  platform::Object camera;
  marbles::ExampleClass* follower = nullptr;
};

// Default smoothing (0.3 s), 1/60 s frames, a still goal 10 units away, from rest.
TEST_F(FollowerTest, ApproachesAStillGoalAsCriticallyDampedWithoutPassingIt) {
  const Vec3 directions[] = {{1, 0, 0}, {0, 0, -1}, {0.6f, 0.8f, 0}};
  const struct {
    int frame;
    float along;
  } figures[] = {{6, 1.4357f}, {18, 5.9295f}, {30, 8.4475f}, {60, 9.9016f}};
  for (Vec3 dir : directions) {
    SCOPED_TRACE(std::to_string(dir.x) + "," + std::to_string(dir.y) + "," + std::to_string(dir.z));
    const Vec3 start{2, -1, 3};
    camera->setPosition(start);
    follower->velocity = {};
    platform::Object leader = leaderAt(start + dir * 10);
    std::size_t next = 0;
    float last = 0;
    for (int f = 1; f <= 600; ++f) {
      rt->frame();
      const float along = dot(camera->position() - start, dir);
      ASSERT_LE(along, 10.0f + 1e-4f) << "frame " << f;  // never past the goal
      ASSERT_GE(along, last - 1e-5f) << "frame " << f;   // never backs off
      last = along;
      EXPECT_NEAR(length(camera->position() - start - dir * along), 0, 1e-4f);  // straight at it
      if (next < std::size(figures) && figures[next].frame == f) {
        EXPECT_NEAR(along, figures[next].along, 2e-3f) << "frame " << f;
        ++next;
      }
    }
    EXPECT_NEAR(last, 10.0f, 1e-3f);
    EXPECT_EQ(follower->target.object(), leader);
    leader->destroy();
    rt->frame();
  }
}

// No leader: position and velocity stay; a later leader is approached from the kept velocity.
TEST_F(FollowerTest, WithoutALeaderItWaitsKeepingItsVelocity) {
  camera->setPosition({1, 2, 3});
  follower->velocity = {4, 0, 0};
  rt->frames(5);
  EXPECT_EQ(camera->position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(follower->velocity, (Vec3{4, 0, 0}));
  EXPECT_FALSE(follower->target);

  // The same first step as from rest, plus the kept velocity's contribution.
  leaderAt({1, 2, 3});
  rt->frame();
  EXPECT_GT(camera->position().x, 1.0f);  // carried on by the kept velocity
  EXPECT_LT(camera->position().x, 1.0f + 4.0f / 60);
}

// Time scale 0: dt is 0, so e is 1 and t is 0; nothing moves.
TEST_F(FollowerTest, APausedGameLeavesPositionAndVelocity) {
  leaderAt({10, 0, 0});
  rt->frames(10);
  const Vec3 at = camera->position();
  const Vec3 v = follower->velocity;
  rt->setTimeScale(0);
  rt->frames(10);
  rt->setTimeScale(1);
  EXPECT_EQ(follower->velocity, v);
  EXPECT_NEAR(length(camera->position() - at), 0, 1e-5f);
}

TEST_F(FollowerTest, AZeroSmoothingTimeMovesAlmostOntoTheGoalInOneFrame) {
  const float times[] = {0.0f, -1.0f, 0.0001f};
  for (float t : times) {
    SCOPED_TRACE(t);
    camera->setPosition({0, 0, 0});
    follower->velocity = {};
    follower->smoothTime = t;
    platform::Object leader = leaderAt({10, 0, 0});
    rt->frame();
    EXPECT_NEAR(camera->position().x, 10.0f, 1e-3f);
    EXPECT_LE(camera->position().x, 10.0f);
    EXPECT_EQ(follower->smoothTime, t);  // the floor applies to the step, not the field
    leader->destroy();
    rt->frame();
  }
}

// A goal that the next step would pass stops the follower exactly on it, at rest.
TEST_F(FollowerTest, TheOvershootGuardStopsExactlyOnTheGoal) {
  const struct {
    const char* name;
    Vec3 velocity;
    Vec3 goal;
  } cases[] = {
      {"fast towards a near goal", {30, 0, 0}, {0.1f, 0, 0}},
      {"fast, slanting", {0, 12, 12}, {0, 0.05f, 0.1f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    camera->setPosition({0, 0, 0});
    follower->velocity = c.velocity;
    platform::Object leader = leaderAt(c.goal);
    rt->frame();
    EXPECT_EQ(camera->position(), c.goal);
    EXPECT_EQ(follower->velocity, (Vec3{0, 0, 0}));
    leader->destroy();
    rt->frame();
  }
}

// In flight towards a far goal, the goal jumps to just ahead: the follower stops on it.
TEST_F(FollowerTest, AGoalThatJumpsIntoThePathIsNotPassed) {
  platform::Object leader = leaderAt({10, 0, 0});
  rt->frames(12);
  const Vec3 at = camera->position();
  ASSERT_GT(follower->velocity.x, 10.0f);
  const Vec3 jumped = at + Vec3{0.01f, 0, 0};
  leader->setPosition(jumped);
  rt->frame();
  EXPECT_EQ(camera->position(), jumped);
  EXPECT_EQ(follower->velocity, (Vec3{0, 0, 0}));
  rt->frames(10);  // and it stays there
  EXPECT_NEAR(length(camera->position() - jumped), 0, 1e-5f);
}

TEST_F(FollowerTest, ItFollowsWhicheverObjectIsTaggedFirst) {
  platform::Object a = leaderAt({10, 0, 0}, "cze");
  platform::Object b = rt->create("usa");
  b->setPosition({-10, 0, 0});
  rt->frames(30);
  EXPECT_EQ(follower->target.object(), a);
  EXPECT_GT(camera->position().x, 8.0f);
  a->setTag("zero");  // demoted by a reset trigger: the follower waits
  const Vec3 at = camera->position();
  rt->frames(3);
  EXPECT_EQ(camera->position(), at);
  b->setTag("first");
  rt->frames(120);
  EXPECT_EQ(follower->target.object(), b);
  EXPECT_NEAR(camera->position().x, -10.0f, 0.05f);
}

}  // namespace
}  // namespace gametest
