// The "physics" part of a scene object. Every problem is reported with the file, the object's
// path and the field ("physics.colliders[1].radius"); a part with any problem yields no body.

#include "engine/physics/physics_part.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/physics/euler.h"
#include "engine/physics/track_meshes.h"

namespace engine::physics {

namespace {

using nlohmann::json;

// Turns the JSON of one physics part into a Body, checking every field on the way. parseBody
// drives it: a Reader collects problems, the body's own fields come first, then each collider goes
// through readCollider, which picks its fields by shape. Reading continues after most problems, so
// one pass can report several; a refused value leaves the default in place for the checks that
// follow. The Reader's ok flag decides at the end whether the Body is returned, so a half-filled
// one never leaves.
enum class Range { Any, Positive, NonNegative, Unit };

const char* rangeText(Range r) {
  switch (r) {
    case Range::Positive: return "must be greater than 0";
    case Range::NonNegative: return "must not be negative";
    case Range::Unit: return "must be between 0 and 1";
    case Range::Any: break;
  }
  return "";
}

// Every comparison is written so that a NaN would fail it, except Any, which accepts whatever it
// gets. readNumber therefore tests for finiteness first.
bool inRange(float v, Range r) {
  switch (r) {
    case Range::Positive: return v > 0;
    case Range::NonNegative: return v >= 0;
    case Range::Unit: return v >= 0 && v <= 1;
    case Range::Any: break;
  }
  return true;
}

// Typed access to JSON fields for one object. Its methods don't throw on a wrong type: they report
// it under the full field path and leave the caller's value untouched, so callers preset defaults
// and read over them.
class Reader {
 public:
  Reader(const std::string& file, const std::string& object, SceneErrors& errors)
      : file_(file), object_(object), errors_(errors) {}

  bool ok() const { return ok_; }
  // Counts the whole shared list, which may already hold problems from before this reader. Only a
  // difference between two calls tells something; ok() covers this reader alone.
  std::size_t errorCount() const { return errors_.size(); }

  // The one place that clears ok_, and nothing sets it again. A problem pushed to errors_ by
  // another way would not stop parseBody from returning the body.
  void error(const std::string& field, std::string message) {
    errors_.push_back({file_, object_, field, std::move(message), false});
    ok_ = false;
  }

  // Every key of obj must be one of allowed.
  void onlyKeys(const json& obj, const std::string& path, std::initializer_list<std::string_view> allowed) {
    for (const auto& [key, value] : obj.items()) {
      bool known = false;
      for (std::string_view a : allowed) known = known || key == a;
      if (!known) error(path + "." + key, "unknown field");
    }
  }

  bool readNumber(const json& v, const std::string& field, float& out, Range range) {
    if (!v.is_number()) {
      error(field, "must be a number");
      return false;
    }
    const double d = v.get<double>();
    // Checked as a double, before the cast, because converting a value beyond float's range is
    // undefined. 1e39 is a valid double but is refused here.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) {
      error(field, "must be a finite number");
      return false;
    }
    const auto f = static_cast<float>(d);
    // The range is tested on the rounded float, the value that is kept. 1e-60 is positive as a
    // double but becomes 0 as a float, so Positive refuses it.
    if (!inRange(f, range)) {
      error(field, rangeText(range));
      return false;
    }
    out = f;
    return true;
  }

  // An optional number: absent keeps out as it is.
  void number(const json& obj, const char* key, const std::string& path, float& out, Range range) {
    if (auto it = obj.find(key); it != obj.end()) readNumber(*it, path + "." + key, out, range);
  }

  // Stops at the first bad component and writes out only when all three pass, so a vector is never
  // half replaced. The range applies to each component, and the path names it, as in "size[1]".
  bool readVec3(const json& v, const std::string& field, platform::Vec3& out, Range range) {
    if (!v.is_array() || v.size() != 3) {
      error(field, "must be a list of three numbers [x, y, z]");
      return false;
    }
    std::array<float, 3> c{};
    for (std::size_t i = 0; i < 3; ++i)
      if (!readNumber(v[i], field + "[" + std::to_string(i) + "]", c[i], range)) return false;
    out = {c[0], c[1], c[2]};
    return true;
  }

  void vec3(const json& obj, const char* key, const std::string& path, platform::Vec3& out, Range range) {
    if (auto it = obj.find(key); it != obj.end()) readVec3(*it, path + "." + key, out, range);
  }

  void flag(const json& obj, const char* key, const std::string& path, bool& out) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (it->is_boolean())
      out = it->get<bool>();
    else
      error(path + "." + key, "must be true or false");
  }

  // A name out of names; returns its index or -1 (reported).
  int choice(const json& obj, const char* key, const std::string& path, std::initializer_list<std::string_view> names) {
    auto it = obj.find(key);
    const std::string field = path + "." + key;
    // An absent key gives -1 with no report, unlike a wrong value. Both callers test contains()
    // first and decide themselves whether absence is a problem.
    if (it == obj.end()) return -1;
    if (it->is_string()) {
      int i = 0;
      for (std::string_view n : names) {
        // The match is exact, including case. The position in the list is the result, so the order
        // of names at each call must follow the enum it is turned into.
        if (it->get<std::string>() == n) return i;
        ++i;
      }
    }
    std::string list;
    for (std::string_view n : names) list += (list.empty() ? "" : ", ") + std::string(n);
    error(field, "must be one of " + list);
    return -1;
  }

 private:
  // References, not copies: the strings and the error list must outlive the reader.
  const std::string& file_;
  const std::string& object_;
  SceneErrors& errors_;
  bool ok_ = true;
};

// Vertices are read before indices because each index is checked against their number. The first
// bad entry ends the read, so a broken long list gives one problem and not thousands.
void readMesh(Reader& r, const json& c, const std::string& path, Collider& out) {
  const auto v = c.find("vertices");
  const auto ix = c.find("indices");
  if (v == c.end() || !v->is_array() || v->empty()) {
    r.error(path + ".vertices", "must be a non-empty list of [x, y, z] points");
    return;
  }
  for (std::size_t i = 0; i < v->size(); ++i) {
    platform::Vec3 p;
    if (!r.readVec3((*v)[i], path + ".vertices[" + std::to_string(i) + "]", p, Range::Any)) return;
    out.vertices.push_back(p);
  }
  if (ix == c.end() || !ix->is_array() || ix->empty() || ix->size() % 3 != 0) {
    r.error(path + ".indices", "must be a non-empty list of vertex indices, three per triangle");
    return;
  }
  for (std::size_t i = 0; i < ix->size(); ++i) {
    const json& n = (*ix)[i];
    const std::string field = path + ".indices[" + std::to_string(i) + "]";
    // Whole numbers only: 2.0 is stored as a float and refused. An unsigned value too large for
    // int64 turns negative in the conversion and fails the first test. With 4 vertices, 0 to 3
    // pass.
    if (!n.is_number_integer() || n.get<std::int64_t>() < 0 ||
        n.get<std::int64_t>() >= std::int64_t(out.vertices.size())) {
      r.error(field, "must be a vertex index from 0 to " + std::to_string(out.vertices.size() - 1));
      return;
    }
    out.indices.push_back(std::uint32_t(n.get<std::int64_t>()));
  }
}

void readSegments(Reader& r, const json& c, const std::string& path, int& out) {
  auto it = c.find("segments");
  if (it == c.end()) return;
  // The limits are tested at 64 bits, so the narrowing to int below cannot lose anything.
  if (!it->is_number_integer() || it->get<std::int64_t>() < 1 || it->get<std::int64_t>() > kMaxChuteSegments) {
    r.error(path + ".segments", "must be a whole number from 1 to " + std::to_string(kMaxChuteSegments));
    return;
  }
  out = int(it->get<std::int64_t>());
}

// Same order as the name list given to choice() in readCollider. Shapes made of triangles must
// stay last, from kMesh on, since the check for dynamic bodies compares with >=.
enum ShapeName { kSphere, kBox, kCapsule, kCylinder, kMesh, kRamp, kChute };

// Returns nothing only when the shape can't be determined. After that it returns a collider even
// if fields were refused, and relies on parseBody to drop the whole body.
std::optional<Collider> readCollider(Reader& r, const json& c, const std::string& path, BodyKind kind) {
  if (!c.is_object()) {
    r.error(path, "must be an object");
    return std::nullopt;
  }
  if (!c.contains("shape")) {
    r.error(path + ".shape", "is missing");
    return std::nullopt;
  }
  const int shape = r.choice(c, "shape", path, {"sphere", "box", "capsule", "cylinder", "mesh", "ramp", "chute"});
  if (shape < 0) return std::nullopt;
  Collider out;
  // Taken before onlyKeys runs, so an unknown field also keeps a ramp or chute from being built.
  const std::size_t errorsBefore = r.errorCount();
  // Track pieces are built only from numbers that passed: a refused angle would size the mesh.
  auto fieldsPassed = [&] { return r.errorCount() == errorsBefore; };
  switch (shape) {
    case kSphere:
      r.onlyKeys(c, path, {"shape", "offset", "rotation", "trigger", "radius"});
      out.shape = Shape::Sphere;
      r.number(c, "radius", path, out.radius, Range::Positive);
      break;
    case kBox:
      r.onlyKeys(c, path, {"shape", "offset", "rotation", "trigger", "size"});
      out.shape = Shape::Box;
      r.vec3(c, "size", path, out.size, Range::Positive);
      break;
    case kCapsule:
    case kCylinder:
      r.onlyKeys(c, path, {"shape", "offset", "rotation", "trigger", "radius", "height"});
      out.shape = shape == kCapsule ? Shape::Capsule : Shape::Cylinder;
      r.number(c, "radius", path, out.radius, Range::Positive);
      r.number(c, "height", path, out.height, Range::Positive);
      // Defaults count too: a radius of 0.6 with no height is refused, as the default height of
      // 1.0 is less than 1.2. The defaults 0.5 and 1.0 just pass, as a capsule with no straight
      // part.
      if (shape == kCapsule && out.height < 2 * out.radius)
        r.error(path + ".height", "must be at least twice the radius (the height includes both caps)");
      break;
    case kMesh:
      r.onlyKeys(c, path, {"shape", "offset", "rotation", "trigger", "vertices", "indices"});
      out.shape = Shape::Mesh;
      readMesh(r, c, path, out);
      break;
    case kRamp: {
      r.onlyKeys(c, path, {"shape", "offset", "rotation", "trigger", "length", "width", "drop", "walls"});
      Ramp ramp;
      r.number(c, "length", path, ramp.length, Range::Positive);
      r.number(c, "width", path, ramp.width, Range::Positive);
      r.number(c, "drop", path, ramp.drop, Range::Any);
      r.number(c, "walls", path, ramp.walls, Range::NonNegative);
      // Replaces the whole collider, shape included. Offset, rotation and trigger are common to
      // all shapes and must be read after the switch, or this assignment would wipe them.
      if (fieldsPassed()) out = rampCollider(ramp);
      break;
    }
    case kChute: {
      r.onlyKeys(c, path,
                 {"shape", "offset", "rotation", "trigger", "radius", "angle", "width", "drop", "walls", "segments"});
      Chute chute;
      r.number(c, "radius", path, chute.radius, Range::Positive);
      r.number(c, "angle", path, chute.angle, Range::Any);
      r.number(c, "width", path, chute.width, Range::Positive);
      r.number(c, "drop", path, chute.drop, Range::Any);
      r.number(c, "walls", path, chute.walls, Range::NonNegative);
      readSegments(r, c, path, chute.segments);
      // These two checks look at several fields or at limits no Range covers, so they run after
      // the reads and before fieldsPassed(), which then sees their problems as well. With a radius
      // of 3, a width of 6 is refused and 5.9 passes.
      if (!(std::fabs(chute.angle) <= 360) || chute.angle == 0)
        r.error(path + ".angle", "must be a turn of degrees between -360 and 360, not 0");
      if (chute.width >= 2 * chute.radius) r.error(path + ".width", "must be less than twice the radius");
      if (fieldsPassed()) out = chuteCollider(chute);
      break;
    }
  }
  // Covers mesh, ramp and chute, even when the collider is a trigger.
  if (shape >= kMesh && kind == BodyKind::Dynamic)
    r.error(path + ".shape", "a triangle mesh needs a static or kinematic body");
  r.vec3(c, "offset", path, out.offset.position, Range::Any);
  platform::Vec3 degrees;
  r.vec3(c, "rotation", path, degrees, Range::Any);
  out.offset.rotation = fromEulerDegrees(degrees);
  r.flag(c, "trigger", path, out.trigger);
  return out;
}

}  // namespace

// Needs kind before the jitter and collider checks, which depend on it. A refused kind leaves
// Static in place, so later checks judge the part as static.
std::optional<Body> parseBody(const nlohmann::json& part, const std::string& file, const std::string& objectPath,
                              SceneErrors& errors) {
  Reader r(file, objectPath, errors);
  const std::string path = "physics";
  if (!part.is_object()) {
    r.error(path, "must be an object");
    return std::nullopt;
  }
  r.onlyKeys(part, path,
             {"kind", "mass", "friction", "rollingFriction", "restitution", "linearDamping", "angularDamping", "jitter",
              "colliders"});
  Body body;
  if (part.contains("kind")) {
    const int kind = r.choice(part, "kind", path, {"static", "kinematic", "dynamic"});
    // The index is cast straight to BodyKind: static is 0, kinematic 1, dynamic 2, as the enum
    // declares them.
    if (kind >= 0) body.kind = static_cast<BodyKind>(kind);
  }
  r.number(part, "mass", path, body.mass, Range::Positive);
  r.number(part, "friction", path, body.friction, Range::NonNegative);
  r.number(part, "rollingFriction", path, body.rollingFriction, Range::NonNegative);
  r.number(part, "restitution", path, body.restitution, Range::Unit);
  r.number(part, "linearDamping", path, body.linearDamping, Range::Unit);
  r.number(part, "angularDamping", path, body.angularDamping, Range::Unit);
  if (part.contains("jitter")) {
    r.vec3(part, "jitter", path, body.jitter, Range::NonNegative);
    // The presence of the field is what counts: a jitter of [0, 0, 0] on a static body, or on one
    // with no kind, is refused too.
    if (body.kind != BodyKind::Dynamic) r.error(path + ".jitter", "applies to dynamic bodies only");
  }
  const auto colliders = part.find("colliders");
  if (colliders == part.end() || !colliders->is_array() || colliders->empty()) {
    r.error(path + ".colliders", "must be a non-empty list of colliders");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < colliders->size(); ++i) {
    auto c = readCollider(r, (*colliders)[i], path + ".colliders[" + std::to_string(i) + "]", body.kind);
    // Every collider left out here has reported a problem, so in a returned body each collider
    // keeps its index from the file.
    if (c) body.colliders.push_back(std::move(*c));
  }
  if (!r.ok()) return std::nullopt;
  return body;
}

}  // namespace engine::physics
