// The "physics" part of scene files.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "allocations.h"
#include "engine/physics/euler.h"
#include "engine/physics/physics_part.h"
#include "engine/physics/track_meshes.h"
#include "engine/runtime/pose_math.h"
#include "engine/scene/scene_loader.h"
#include "platform/registry.h"

namespace {

using engine::SceneErrors;
using engine::physics::BodyKind;
using engine::physics::parseBody;
using engine::physics::Shape;
using nlohmann::json;

// Feeds JSON text to the parser of a body's physics settings and checks the body or the errors
// that come back. A good part yields a filled body and no errors; a bad one yields no body, and
// its problems are added to the caller's list with file, object and field. parse() passes a fixed
// file name and object path, which the error tests expect back word for word. Further tests bound
// the size of generated chutes, one of them through the process's allocation count, and compare a
// collider's rotation with an object's when the scene loader reads both.
std::optional<engine::physics::Body> parse(const std::string& text, SceneErrors& errors) {
  return parseBody(json::parse(text), "track.json", "track/finish", errors);
}

TEST(PhysicsPart, ReadsEveryFieldOfABody) {
  SceneErrors errors;
  // The six plain numbers of the body all differ, so a value stored in the wrong field fails a
  // check below.
  const auto body = parse(R"({
    "kind": "dynamic", "mass": 2.5, "friction": 0.3, "rollingFriction": 0.02, "restitution": 0.4,
    "linearDamping": 0.1, "angularDamping": 0.2, "jitter": [0.5, 0, 0.25],
    "colliders": [
      {"shape": "sphere", "radius": 0.25},
      {"shape": "box", "size": [1, 2, 3], "offset": [0, 1, 0], "rotation": [0, 90, 0], "trigger": true},
      {"shape": "capsule", "radius": 0.2, "height": 1},
      {"shape": "cylinder", "radius": 0.3, "height": 0.1}
    ]})",
                          errors);
  // The message falls back to an empty string because errors[0] does not exist if parsing gives
  // neither a body nor an error.
  ASSERT_TRUE(body) << (errors.empty() ? "" : errors[0].text());
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(body->kind, BodyKind::Dynamic);
  EXPECT_FLOAT_EQ(body->mass, 2.5f);
  EXPECT_FLOAT_EQ(body->friction, 0.3f);
  EXPECT_FLOAT_EQ(body->rollingFriction, 0.02f);
  EXPECT_FLOAT_EQ(body->restitution, 0.4f);
  EXPECT_FLOAT_EQ(body->linearDamping, 0.1f);
  EXPECT_FLOAT_EQ(body->angularDamping, 0.2f);
  EXPECT_EQ(body->jitter, (platform::Vec3{0.5f, 0, 0.25f}));
  ASSERT_EQ(body->colliders.size(), 4u);
  EXPECT_EQ(body->colliders[0].shape, Shape::Sphere);
  EXPECT_FLOAT_EQ(body->colliders[0].radius, 0.25f);
  EXPECT_FALSE(body->colliders[0].trigger);
  const auto& boxCollider = body->colliders[1];
  EXPECT_EQ(boxCollider.shape, Shape::Box);
  EXPECT_EQ(boxCollider.size, (platform::Vec3{1, 2, 3}));
  EXPECT_EQ(boxCollider.offset.position, (platform::Vec3{0, 1, 0}));
  // A quaternion holds the sine and cosine of half the angle: for 90 degrees both are those of 45,
  // about 0.7071.
  EXPECT_NEAR(boxCollider.offset.rotation.y, std::sqrt(0.5f), 1e-6);  // 90 degrees about y
  EXPECT_NEAR(boxCollider.offset.rotation.w, std::sqrt(0.5f), 1e-6);
  EXPECT_TRUE(boxCollider.trigger);
  EXPECT_EQ(body->colliders[2].shape, Shape::Capsule);
  EXPECT_EQ(body->colliders[3].shape, Shape::Cylinder);
  EXPECT_FLOAT_EQ(body->colliders[3].height, 0.1f);
}

TEST(PhysicsPart, MeshesInlineOrGenerated) {
  struct Case {
    const char* collider;
    std::size_t vertices, indices;
  };
  // A cross-section has 2 vertices, or 4 with walls, and each stretch between two of them takes 2
  // triangles for the floor and 2 for each wall. The walled ramp is one stretch: 2 x 4 = 8
  // vertices and 6 x 3 = 18 indices. The chute's 5 segments need 6 cross-sections: 6 x 4 = 24
  // vertices and 5 x 18 = 90 indices.
  const Case cases[] = {
      {R"({"shape": "mesh", "vertices": [[0,0,0],[1,0,0],[0,0,1],[1,0,1]], "indices": [0,1,2, 1,3,2]})", 4, 6},
      {R"({"shape": "ramp", "length": 10, "width": 2, "drop": 3})", 4, 6},
      {R"({"shape": "ramp", "length": 10, "width": 2, "drop": 3, "walls": 0.5})", 8, 18},
      {R"({"shape": "chute", "radius": 6, "angle": -45, "width": 2, "drop": 1, "walls": 0.8, "segments": 5})", 24, 90},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collider);
    SceneErrors errors;
    // The body is static because a ramp on a dynamic one is refused, as a case of
    // ErrorsNameTheField shows.
    const auto body = parse(std::string(R"({"kind": "static", "colliders": [)") + c.collider + "]}", errors);
    ASSERT_TRUE(body) << (errors.empty() ? "" : errors[0].text());
    ASSERT_EQ(body->colliders.size(), 1u);
    EXPECT_EQ(body->colliders[0].shape, Shape::Mesh);
    EXPECT_EQ(body->colliders[0].vertices.size(), c.vertices);
    EXPECT_EQ(body->colliders[0].indices.size(), c.indices);
  }
}

// Every problem names file, object path and field; a part with a problem gives no body.
TEST(PhysicsPart, ErrorsNameTheField) {
  struct Case {
    const char* part;
    const char* field;
    const char* message;  // a fragment
  };
  // Each part has a single fault, and fields left out take defaults that pass, so a new case must
  // be valid in everything else. Several sit on or near a limit: a chute of width 2 and radius 1
  // is refused though the width only equals twice the radius, and index 3 is one past the last of
  // three vertices. The friction 1e300 is a valid double but too large for a float, hence
  // "finite".
  const Case cases[] = {
      {R"([1, 2])", "physics", "must be an object"},
      {R"({"kind": "floating", "colliders": [{"shape": "sphere"}]})", "physics.kind", "static, kinematic, dynamic"},
      {R"({"colliders": []})", "physics.colliders", "non-empty"},
      {R"({"colliders": [{"shape": "sphere"}], "mas": 1})", "physics.mas", "unknown field"},
      {R"({"kind": "dynamic", "mass": 0, "colliders": [{"shape": "sphere"}]})", "physics.mass", "greater than 0"},
      {R"({"restitution": 1.5, "colliders": [{"shape": "sphere"}]})", "physics.restitution", "between 0 and 1"},
      {R"({"friction": "high", "colliders": [{"shape": "sphere"}]})", "physics.friction", "must be a number"},
      {R"({"friction": 1e300, "colliders": [{"shape": "sphere"}]})", "physics.friction", "finite"},
      {R"({"jitter": [1, 0, 0], "colliders": [{"shape": "sphere"}]})", "physics.jitter", "dynamic bodies only"},
      {R"({"kind": "dynamic", "jitter": [1, -1, 0], "colliders": [{"shape": "sphere"}]})", "physics.jitter[1]",
       "negative"},
      {R"({"kind": "dynamic", "jitter": [1, 0], "colliders": [{"shape": "sphere"}]})", "physics.jitter",
       "three numbers"},
      {R"({"colliders": [{"shape": "sphere"}, {"shape": "sphere", "radius": -1}]})", "physics.colliders[1].radius",
       "greater than 0"},
      {R"({"colliders": [{"radius": 1}]})", "physics.colliders[0].shape", "missing"},
      {R"({"colliders": [{"shape": "cone"}]})", "physics.colliders[0].shape", "sphere, box"},
      {R"({"colliders": [{"shape": "sphere", "size": [1, 1, 1]}]})", "physics.colliders[0].size", "unknown field"},
      {R"({"colliders": [{"shape": "box", "size": [1, 0, 1]}]})", "physics.colliders[0].size[1]", "greater than 0"},
      {R"({"colliders": [{"shape": "capsule", "radius": 1, "height": 1}]})", "physics.colliders[0].height",
       "twice the radius"},
      {R"({"colliders": [{"shape": "sphere", "trigger": 1}]})", "physics.colliders[0].trigger", "true or false"},
      {R"({"colliders": [{"shape": "sphere", "offset": [0, "up", 0]}]})", "physics.colliders[0].offset[1]", "number"},
      {R"({"colliders": [{"shape": "mesh", "indices": [0, 1, 2]}]})", "physics.colliders[0].vertices", "non-empty"},
      {R"({"colliders": [{"shape": "mesh", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0, 1]}]})",
       "physics.colliders[0].indices", "three per triangle"},
      {R"({"colliders": [{"shape": "mesh", "vertices": [[0,0,0],[1,0,0],[0,0,1]], "indices": [0, 1, 3]}]})",
       "physics.colliders[0].indices[2]", "from 0 to 2"},
      {R"({"colliders": [{"shape": "mesh", "vertices": [[0,0,0],[1,0],[0,0,1]], "indices": [0, 1, 2]}]})",
       "physics.colliders[0].vertices[1]", "three numbers"},
      {R"({"kind": "dynamic", "colliders": [{"shape": "ramp"}]})", "physics.colliders[0].shape", "static or kinematic"},
      {R"({"colliders": [{"shape": "chute", "angle": 0}]})", "physics.colliders[0].angle", "not 0"},
      {R"({"colliders": [{"shape": "chute", "radius": 1, "width": 2}]})", "physics.colliders[0].width",
       "twice the radius"},
      {R"({"colliders": [{"shape": "chute", "segments": 2.5}]})", "physics.colliders[0].segments", "whole number"},
      {R"({"colliders": [{"shape": "chute", "segments": 100000}]})", "physics.colliders[0].segments", "1 to 1024"},
      {R"({"colliders": [{"shape": "ramp", "walls": -1}]})", "physics.colliders[0].walls", "negative"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part);
    SceneErrors errors;
    EXPECT_FALSE(parse(c.part, errors));
    // Exactly one error also shows that a fault does not set off a second complaint about the same
    // part.
    ASSERT_EQ(errors.size(), 1u) << errors[0].text();
    EXPECT_EQ(errors[0].file, "track.json");
    EXPECT_EQ(errors[0].object, "track/finish");
    EXPECT_EQ(errors[0].field, c.field);
    // Only a fragment is looked for, so a message can be reworded around it; the field path above
    // must match exactly.
    EXPECT_NE(errors[0].message.find(c.message), std::string::npos) << errors[0].message;
    EXPECT_FALSE(errors[0].warning);
  }
}

// The angle sizes the chute's mesh (a segment per 10 degrees): a refused one builds nothing,
// however far beyond a whole circle it lies.
TEST(PhysicsPart, ARefusedChuteAngleBuildsNothing) {
  // The first angle is just past the limit and the last just inside the range of a float, so all
  // four reach the check as finite numbers. At a segment per 10 degrees, 1e38 would ask for 1e37
  // segments.
  for (const char* angle : {"360.5", "-1e8", "1e38", "-3.4e38"}) {
    SCOPED_TRACE(angle);
    SceneErrors errors;
    // The JSON is parsed before the first reading, and parseBody is called directly instead of
    // through parse(), so that the memory of the JSON tree is not counted.
    const json part = json::parse(std::string(R"({"colliders": [{"shape": "chute", "angle": )") + angle + "}]}");
    // The count only grows, since freeing subtracts nothing: the difference is all that the call
    // asked for, even if it was released before returning. The 64 KiB allowed leaves room for the
    // error's strings but not for a huge mesh.
    const std::size_t before = physicstest::allocatedBytes();
    EXPECT_FALSE(parseBody(part, "track.json", "track/finish", errors));
    EXPECT_LT(physicstest::allocatedBytes() - before, std::size_t{64} << 10);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].field, "physics.colliders[0].angle");
    EXPECT_NE(errors[0].message.find("between -360 and 360"), std::string::npos) << errors[0].message;
  }
}

// Chutes made in code are bounded too: no number makes more than the most segments.
TEST(PhysicsPart, NoChuteHasMoreThanTheMostSegments) {
  using engine::physics::Chute;
  // The same limit as in the "1 to 1024" message for scene files; a change to it must be made in
  // both tests.
  constexpr int kMostSegments = 1024;
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    float angle;
    int segments;
    int made;
  };
  // With segments at 0 the count comes from the angle: a whole circle gives 360 / 10 = 36, and
  // larger, infinite or NaN angles are held to that too. The last case sets the count itself, so
  // its angle of 90 plays no part and the upper limit decides.
  const Case cases[] = {
      {"a whole circle", 360, 0, 36},
      {"beyond a whole circle", 1e8f, 0, 36},
      {"the largest float", -std::numeric_limits<float>::max(), 0, 36},
      {"infinite", kInf, 0, 36},
      {"not a number", std::numeric_limits<float>::quiet_NaN(), 0, 36},
      {"too many segments asked for", 90, 100000, kMostSegments},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chute chute;
    chute.angle = c.angle;
    chute.segments = c.segments;
    // The centreline has a point at both ends of every segment, so 36 segments make 37 points and
    // 1024 make 1025.
    EXPECT_EQ(engine::physics::chuteCollider(chute).centreline.points.size(), std::size_t(c.made) + 1);
  }
}

// Parsing goes on after a fault, so one load can list them all. The order is checked as well: the
// body's own field first, then the colliders by index. In the box only the third size is bad, and
// only size[2] is named.
TEST(PhysicsPart, ReportsEveryProblemOfAPart) {
  SceneErrors errors;
  EXPECT_FALSE(parse(R"({"kind": "dynamic", "mass": -1, "colliders": [{"shape": "sphere", "radius": 0},
                                                                     {"shape": "box", "size": [1, 1, -1]}]})",
                     errors));
  // Stops the test on a wrong count, as the lines below index the list.
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0].field, "physics.mass");
  EXPECT_EQ(errors[1].field, "physics.colliders[0].radius");
  EXPECT_EQ(errors[2].field, "physics.colliders[1].size[2]");
}

// A collider's rotation reads as an object's does: about z, then x, then y.
TEST(PhysicsPart, ColliderAndObjectRotationsAgree) {
  using engine::physics::Quat;
  using engine::posemath::mul;
  // One turn about a single axis, two that mix all three, one of those with angles past 90 and 180
  // degrees, and one with x at 90, where the y and z turns act about the same line.
  const platform::Vec3 angles[] = {{0, 90, 0}, {30, 40, 50}, {-120, 15, 200}, {90, 90, 0}};
  for (const platform::Vec3 deg : angles) {
    // One text serves both the object and its collider, so they are given exactly the same digits.
    const std::string triple = "[" + std::to_string(deg.x) + ", " + std::to_string(deg.y) + ", " +
                               std::to_string(deg.z) + "]";
    SceneErrors errors;
    platform::Registry registry;
    const auto staged = engine::scene::stageScene(R"({"objects": [{"name": "o", "rotation": )" + triple +
                                                      R"(, "physics": {"colliders": [{"shape": "box", "rotation": )" +
                                                      triple + "}]}}]}",
                                                  "t.json", registry, errors);
    ASSERT_TRUE(errors.empty()) << errors[0].text();
    ASSERT_EQ(staged.objects.size(), 1u);
    ASSERT_TRUE(staged.objects[0].body);
    const Quat object = staged.objects[0].local.rotation;
    const Quat collider = staged.objects[0].body->colliders[0].offset.rotation;
    const Quat qx = engine::physics::fromEulerDegrees({deg.x, 0, 0});
    const Quat qy = engine::physics::fromEulerDegrees({0, deg.y, 0});
    const Quat qz = engine::physics::fromEulerDegrees({0, 0, deg.z});
    // The right-hand factor of a quaternion product acts first, so this turns about z, then x,
    // then y. Swapping factors gives another rotation as soon as two angles are not 0.
    const Quat composed = mul(qy, mul(qx, qz));
    // The components are compared one by one, so the sign counts: q and -q are the same rotation,
    // but a reader that returned -q would fail here.
    for (const Quat& q : {object, collider}) {
      EXPECT_NEAR(q.x, composed.x, 1e-5) << triple;
      EXPECT_NEAR(q.y, composed.y, 1e-5) << triple;
      EXPECT_NEAR(q.z, composed.z, 1e-5) << triple;
      EXPECT_NEAR(q.w, composed.w, 1e-5) << triple;
    }
  }
  // The expected values above are themselves built with fromEulerDegrees, so a mistake in it, such
  // as a wrong unit, could cancel out. This checks it against known numbers: the sine and cosine
  // of 45 degrees.
  const Quat aboutY = engine::physics::fromEulerDegrees({0, 90, 0});
  EXPECT_NEAR(aboutY.y, std::sqrt(0.5f), 1e-6);
  EXPECT_NEAR(aboutY.w, std::sqrt(0.5f), 1e-6);
}

}  // namespace
