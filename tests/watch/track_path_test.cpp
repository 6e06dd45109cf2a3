// Progress along the track: the distance along the pieces' centrelines to the nearest point,
// checked against distances worked out by hand for a straight and a curved piece, alone and
// chained in a scene.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/track_meshes.h"
#include "engine/watch/track_path.h"
#include "watch_fixture.h"

namespace {

using engine::physics::chuteCollider;
using engine::physics::rampCollider;
using engine::watch::TrackPath;
using platform::Vec3;
using watchtest::WatchTest;

constexpr float kPi = 3.14159265358979f;

struct Case {
  const char* name;
  engine::physics::Collider piece;
  Vec3 at;         // on the centreline, or beside it across the track, or above a flat one
  float expected;  // its distance along the centreline, by hand
};

// A point on the centreline of a chute of radius r turning right, degrees along its angle.
Vec3 onRightArc(float r, float degrees, float drop, float angle) {
  const float a = degrees * kPi / 180;
  return {r - r * std::cos(a), -drop * degrees / angle, r * std::sin(a)};
}

TEST(TrackPath, ProgressOnOnePieceIsTheDistanceAlongItsCentreline) {
  const float helix = std::hypot(5 * kPi / 2, 1.0f);  // radius 5, a quarter turn, dropping 1
  const Case cases[] = {
      {"ramp, halfway", rampCollider({10, 2, 2, 0}), {0, -1, 5}, std::hypot(10.0f, 2.0f) / 2},
      {"ramp, off the centre", rampCollider({10, 4, 2, 0}), {1.5f, -0.4f, 2}, std::hypot(10.0f, 2.0f) / 5},
      {"ramp, before its start", rampCollider({10, 2, 2, 0}), {0, 1, -3}, 0},
      {"ramp, past its end", rampCollider({10, 2, 2, 0}), {0, -2, 14}, std::hypot(10.0f, 2.0f)},
      {"flat right turn, 45 degrees", chuteCollider({5, 90, 2, 0, 0, 0}), onRightArc(5, 45, 0, 90), 5 * kPi / 4},
      {"flat right turn, 72 degrees", chuteCollider({5, 90, 2, 0, 0, 0}), onRightArc(5, 72, 0, 90), 5 * kPi * 72 / 180},
      {"dropping right turn, 45 degrees", chuteCollider({5, 90, 2, 1, 0, 0}), onRightArc(5, 45, 1, 90), helix / 2},
      {"left turn, 30 degrees",
       chuteCollider({5, -90, 2, 0, 0, 0}),
       {-onRightArc(5, 30, 0, 90).x, 0.25f, onRightArc(5, 30, 0, 90).z},
       5 * kPi / 6},
      {"half circle, the end", chuteCollider({4, 180, 1, 0, 0, 18}), {8, 0.25f, 0}, 4 * kPi},
  };
  for (const Case& c : cases) {
    const TrackPath path({c.piece.centreline});
    EXPECT_NEAR(path.progress(c.at), c.expected, 0.01f) << c.name;
  }
}

// A racer followed down a winding, dropping track, its segment kept from one reading to the
// next as the watch keeps it, or read from the start of the track as if moved there by code:
// every reading is the one the whole track gives, to the bit, wherever the racer is across the
// track, at the joints between segments included.
TEST(TrackPath, AFollowedRacerReadsWhatTheWholeTrackGives) {
  engine::physics::TrackLine line;
  float along = 0, s = 0;
  Vec3 last{};
  for (int k = 0; k <= 400; ++k) {
    s += 0.05f + 0.2f * std::pow(std::sin(0.7f * float(k)), 2.0f);  // uneven segments
    const Vec3 p{6 * std::sin(0.35f * s), -0.4f * s, 3 * s + 2 * std::cos(0.5f * s)};
    if (k > 0) along += std::sqrt(dot(p - last, p - last));
    line.points.push_back(p);
    line.along.push_back(along);
    last = p;
  }
  const TrackPath path({line});
  struct Case {
    const char* what;
    Vec3 offset;  // from the point followed on the centreline
  };
  const Case cases[] = {
      {"on the centreline", {0, 0, 0}},
      {"rolling on the floor", {0, 0.25f, 0}},
      {"against a wall", {1.1f, 0.3f, 0}},
      {"flying above", {-0.4f, 2.2f, 0.3f}},
      {"far off it, where the whole track is searched", {3.5f, 4, -1}},
  };
  for (const Case& c : cases) {
    std::size_t hint = 0;
    for (std::size_t k = 0; k < line.points.size(); ++k)
      for (float f : {0.0f, 0.37f, 0.5f}) {  // at a joint, and between joints
        const std::size_t next = std::min(k + 1, line.points.size() - 1);
        const Vec3 p = line.points[k] + (line.points[next] - line.points[k]) * f + c.offset;
        const float whole = path.progress(p);
        ASSERT_EQ(path.progress(p, hint), whole) << c.what << ", point " << k << " + " << f;
        // Read from the start while far from its first segments, the whole track is searched.
        if (std::sqrt(dot(p - line.points[0], p - line.points[0])) < 3 + line.along[4]) continue;
        std::size_t start = 0;
        ASSERT_EQ(path.progress(p, start), whole) << c.what << ", point " << k << " + " << f << ", from the start";
      }
  }
}

// A hairpin: down one leg, across, and back up a leg beside it, eight units away. Between the
// legs a racer is off the track, so the whole track is searched, starting from the leg of its
// last reading; halfway between them both legs are exactly as near, and the whole track gives
// the first leg's reading.
TEST(TrackPath, BetweenTwoLegsTheReadingIsTheWholeTracks) {
  engine::physics::TrackLine line;
  const auto add = [&line](Vec3 p) {
    const float step = line.points.empty() ? 0 : std::sqrt(dot(p - line.points.back(), p - line.points.back()));
    line.along.push_back(line.along.empty() ? 0 : line.along.back() + step);
    line.points.push_back(p);
  };
  constexpr int kLeg = 20;
  for (int z = 0; z <= kLeg; ++z) add({-4, 0, float(z)});
  for (int z = kLeg; z >= 0; --z) add({4, 0, float(z)});
  const TrackPath path({line});
  const float firstLeg = float(kLeg);
  struct Case {
    const char* from;
    std::size_t hint;
  };
  const Case cases[] = {{"the first leg", 10}, {"the second leg", kLeg + 12}, {"the start", 0}, {"the end", 2 * kLeg}};
  for (const Case& c : cases)
    for (float x : {-0.5f, 0.0f, 0.25f, 1.0f})
      for (int z = 0; z < kLeg; ++z) {
        const Vec3 p{x, 0.5f, float(z) + 0.5f};
        std::size_t hint = c.hint;
        const float whole = path.progress(p);
        ASSERT_EQ(path.progress(p, hint), whole) << "from " << c.from << ", at " << x << ", " << z;
        if (x == 0 && z <= kLeg - 5) {
          EXPECT_LT(whole, firstLeg) << "at " << z;  // the tie goes to the first leg
        }
      }
}

// Three pieces as a track scene places them, each where the last ended: a ramp, a right turn
// and a ramp heading +x; and a fourth laid the wrong way round, its end where the third ends.
TEST_F(WatchTest, ProgressRunsOnAcrossPiecesPlacedInTheScene) {
  startScene("Pieces", R"({"objects": [{"name": "track", "children": [
    {"name": "p1", "position": [0, 20, 0], "physics": {"kind": "static", "colliders": [{"shape": "ramp", "length": 10, "width": 2, "drop": 2}]}},
    {"name": "p2", "position": [0, 18, 10], "physics": {"kind": "static", "colliders": [{"shape": "chute", "radius": 5, "angle": 90, "drop": 1}]}},
    {"name": "p3", "position": [5, 17, 15], "rotation": [0, 90, 0], "physics": {"kind": "static", "colliders": [{"shape": "ramp", "length": 8, "width": 2, "drop": 1}]}},
    {"name": "p4", "position": [19, 16, 15], "rotation": [0, -90, 0], "physics": {"kind": "static", "colliders": [{"shape": "ramp", "length": 6, "width": 2, "drop": 0}]}}
  ]}]})");
  const TrackPath path(rt->trackLines());
  const float ramp1 = std::hypot(10.0f, 2.0f), turn = std::hypot(5 * kPi / 2, 1.0f), ramp3 = std::hypot(8.0f, 1.0f);
  struct At {
    const char* where;
    Vec3 p;
    float expected;
  };
  const At points[] = {
      {"on the first ramp", {0.3f, 19.25f, 3.75f}, ramp1 * 3.75f / 10},
      {"in the turn, 45 degrees", onRightArc(5, 45, 1, 90) + Vec3{0, 18, 10}, ramp1 + turn / 2},
      {"on the third ramp", {9, 16.5f, 15}, ramp1 + turn + ramp3 / 2},
      {"on the reversed one", {16, 16.25f, 15}, ramp1 + turn + ramp3 + 3},
  };
  for (const At& a : points) EXPECT_NEAR(path.progress(a.p), a.expected, 0.01f) << a.where;
  EXPECT_NEAR(path.length(), ramp1 + turn + ramp3 + 6, 0.01f);
  // Across the start: +x of the first piece.
  EXPECT_NEAR(path.startAcross().x, 1, 1e-6f);
}

}  // namespace

// The point at a distance along the line: on the segment that holds it, the ends for anything
// beyond them.
TEST(TrackPath, ThePointAtADistanceAlongTheLine) {
  const TrackPath path({{{{0, 0, 0}, {0, 0, 4}, {3, 0, 4}}, {0, 4, 7}}});
  const struct {
    float along;
    Vec3 at;
  } cases[] = {
      {-1, {0, 0, 0}},      {0, {0, 0, 0}}, {2, {0, 0, 2}}, {4, {0, 0, 4}},
      {5.5f, {1.5f, 0, 4}}, {7, {3, 0, 4}}, {9, {3, 0, 4}},
  };
  for (const auto& c : cases) {
    const Vec3 p = path.at(c.along);
    EXPECT_NEAR(p.x, c.at.x, 1e-5f) << c.along;
    EXPECT_NEAR(p.z, c.at.z, 1e-5f) << c.along;
  }
}
