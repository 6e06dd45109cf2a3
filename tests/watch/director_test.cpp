// The director: it frames the leading group, cuts to a close fight for a podium place and to the
// finish line for a close finish, holds each shot for a while, and never draws from inside a
// piece. On a straight track in an empty world, with racers moved by hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/runtime/pose_math.h"
#include "engine/watch/director_camera.h"

namespace {

using engine::watch::DirectedRacer;
using engine::watch::DirectorCamera;
using engine::watch::Shot;
using platform::Vec3;

constexpr float kTrack = 100, kDt = 1.0f / 60, kFov = 60;

float distance(Vec3 a, Vec3 b) { return std::sqrt(dot(a - b, a - b)); }

// The point inside the picture of a view from pose, as the player's view sees it.
bool inPicture(const engine::physics::Pose& pose, Vec3 p, float aspect) {
  const Vec3 local = engine::posemath::rotate(engine::posemath::conj(pose.rotation), p - pose.position);
  if (local.z <= 0.1f) return false;
  const float tanY = std::tan(kFov * 0.5f * 3.14159265f / 180);
  return std::abs(local.x / (local.z * tanY * aspect)) <= 1 && std::abs(local.y / (local.z * tanY)) <= 1;
}

class DirectorTest : public ::testing::Test {
 protected:
  // A straight track along +z; racers at the progress given, in race order; those past the line
  // (3 before the track's end) are placed.
  std::vector<DirectedRacer> field(const std::vector<float>& progress) const {
    std::vector<DirectedRacer> out;
    for (std::size_t k = 0; k < progress.size(); ++k) {
      const float side = float(k % 3) - 1;  // across the track, so that no two stand in one place
      out.push_back({{side, 0.25f, progress[k]}, progress[k], progress[k] > kTrack - 3, false});
    }
    return out;
  }
  // Frames of a race of `seconds`, the racers where at(t) puts them; the view's moves per frame.
  std::vector<float> run(float seconds, const std::function<std::vector<float>(float)>& at, float aspect = 16.0f / 9) {
    std::vector<float> moves;
    for (int f = 0; f < int(std::lround(seconds / kDt)); ++f) {
      clock += kDt;
      const Vec3 before = director.view().position;
      director.frame(field(at(clock)), clock, path, kDt, kFov, aspect, world, blocks);
      moves.push_back(distance(before, director.view().position));
    }
    return moves;
  }

  engine::watch::TrackPath path{{{{{0, 0, 0}, {0, 0, kTrack}}, {0, kTrack}}}};
  engine::physics::PhysicsWorld world;
  engine::physics::PhysicsWorld::Blocks blocks = [](platform::ObjectId) { return true; };
  DirectorCamera director;
  float clock = 10;  // race seconds: past the start's jostle
};

// The leading group, however long, in a landscape or a portrait picture; a racer far behind is
// not of it.
TEST_F(DirectorTest, FramesTheLeadingGroup) {
  const struct {
    const char* what;
    std::vector<float> progress;
    std::size_t group;  // the first racers of the group
    float aspect;
  } cases[] = {
      {"a bunch", {40, 38.8f, 37.6f, 36.4f, 35.2f, 34}, 6, 16.0f / 9},
      {"strung out", {50, 48, 46, 44, 42, 40, 38, 36}, 8, 16.0f / 9},
      {"strung out, portrait", {50, 48, 46, 44, 42, 40, 38, 36}, 8, 9.0f / 16},
      {"and one far behind", {50, 48.8f, 47.6f, 46.4f, 10}, 4, 16.0f / 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    director.reset();
    run(
        1, [&](float) { return c.progress; }, c.aspect);
    ASSERT_EQ(director.shot(), Shot::Group);
    EXPECT_EQ(director.framed().size(), c.group);
    const std::vector<DirectedRacer> racers = field(c.progress);
    for (std::size_t k = 0; k < c.group; ++k)
      EXPECT_TRUE(inPicture(director.view(), racers[k].position, c.aspect)) << "racer " << k;
  }
}

// Two racers close for second place: once they have stayed close for a second (a pass is no
// fight), the view jumps to them (a cut, not a glide), stays while they stay close, a little
// apart too, and cuts back to the group once they part.
TEST_F(DirectorTest, CutsToACloseFightForAPodiumPlaceAndBack) {
  float gap = 4;
  auto racing = [&gap](float t) {
    const float lead = 5 * t;
    return std::vector<float>{lead + 6, lead, lead - gap, lead - 9, lead - 12};
  };
  const std::vector<float> group = run(3, racing);
  ASSERT_EQ(director.shot(), Shot::Group);
  for (std::size_t f = 1; f < group.size(); ++f) EXPECT_LT(group[f], 0.5f) << "the group's shot glides";
  const int cuts = director.cuts();
  gap = 0.5f;
  run(0.9f, racing);
  EXPECT_EQ(director.shot(), Shot::Group) << "a pass";
  std::vector<float> moves = run(0.2f, racing);
  EXPECT_EQ(director.shot(), Shot::Battle);
  EXPECT_EQ(director.place(), 2);
  EXPECT_EQ(director.cuts(), cuts + 1);
  EXPECT_EQ(std::count_if(moves.begin(), moves.end(), [](float m) { return m > 2; }), 1) << "one cut";
  moves = run(1, racing);
  for (float m : moves) EXPECT_LT(m, 0.5f) << "within the shot the view glides";
  const std::vector<DirectedRacer> shown = field(racing(clock));
  for (std::size_t k : {std::size_t{1}, std::size_t{2}})
    EXPECT_TRUE(inPicture(director.view(), shown[k].position, 16.0f / 9));
  gap = 1.2f;  // past the fight's gap, short of its end
  run(2, racing);
  EXPECT_EQ(director.shot(), Shot::Battle) << "a fight a little apart goes on";
  gap = 4;
  moves = run(kDt, racing);
  EXPECT_EQ(director.shot(), Shot::Group);
  EXPECT_GT(moves.back(), 2.0f);
}

// No cut before a shot has run its shortest time, the group a longer one after a fight; a
// fight for a place off the podium is no fight to show.
TEST_F(DirectorTest, AShotHoldsItsShortestTimeAndOnlyPodiumFightsCount) {
  float gap = 4;
  auto racing = [&gap](float t) {
    const float lead = 10 + 5 * (t - 10);
    return std::vector<float>{lead, lead - 3, lead - 6, lead - 6 - gap, lead - 6 - gap - 0.3f};
  };
  run(3, racing);
  EXPECT_EQ(director.shot(), Shot::Group) << "fourth and fifth fight for no podium place";
  director.reset();
  clock = 10;
  gap = 0.4f;  // third and fourth now
  run(2.3f, racing);
  EXPECT_EQ(director.shot(), Shot::Group) << "the group's shot runs its shortest time";
  run(0.3f, racing);
  EXPECT_EQ(director.shot(), Shot::Battle);
  EXPECT_EQ(director.place(), 3);
  gap = 4;
  run(1, racing);
  EXPECT_EQ(director.shot(), Shot::Battle) << "the fight is over, but its shot has not run its shortest";
  run(1.6f, racing);
  EXPECT_EQ(director.shot(), Shot::Group);
  gap = 0.4f;
  run(3, racing);
  EXPECT_EQ(director.shot(), Shot::Group) << "after a fight the group holds longer";
  run(5.2f, racing);
  EXPECT_EQ(director.shot(), Shot::Battle);
}

// A close finish: in its last metres the view cuts to the line and looks along it from the
// side; it stays there until the two crossed and a little after. A finish that is not close
// stays with the group.
TEST_F(DirectorTest, CutsToTheFinishLineForACloseFinish) {
  const struct {
    const char* what;
    float gap;
    bool atTheLine;
  } cases[] = {{"close", 1.5f, true}, {"far apart", 6, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    director.reset();
    clock = 10;
    auto racing = [&c](float t) {
      const float lead = 60 + 5 * (t - 10);
      return std::vector<float>{lead, lead - c.gap, lead - 12, lead - 16};
    };
    run(4.8f, racing);  // the leader at 84, 13 before the line
    EXPECT_NE(director.shot(), Shot::Finish);
    const Vec3 before = director.view().position;
    run(0.3f, racing);
    const Vec3 line{0, 0, kTrack - 3};
    ASSERT_EQ(director.shot() == Shot::Finish, c.atTheLine);
    if (!c.atTheLine) continue;
    EXPECT_GT(distance(before, director.view().position), 5.0f) << "a cut";
    EXPECT_LT(distance(director.view().position, line), 8.0f);
    EXPECT_TRUE(inPicture(director.view(), line, 16.0f / 9));
    for (float later : {0.0f, 1.0f, 2.0f}) {  // from 10 before the line to across it
      const std::vector<DirectedRacer> coming = field(racing(clock + later));
      EXPECT_TRUE(inPicture(director.view(), coming[0].position, 16.0f / 9)) << "the leader, " << later << " s on";
    }
    run(2.5f, racing);  // the leader crosses at 97, the second not yet
    EXPECT_EQ(director.shot(), Shot::Finish);
    run(1.5f, racing);
    EXPECT_EQ(director.shot(), Shot::Finish) << "a little after the crossing";
    run(1, racing);
    EXPECT_NE(director.shot(), Shot::Finish);
  }
}

}  // namespace
