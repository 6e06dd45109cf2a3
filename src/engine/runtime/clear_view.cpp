#include "engine/runtime/clear_view.h"

#include <cmath>
#include <vector>

#include "engine/runtime/pose_math.h"

namespace engine {

namespace {

using platform::Vec3;

// The view's own room counts every piece, glass too: glass is seen through, not passed through.
const physics::PhysicsWorld::Blocks kEveryPiece;
constexpr float kHigh = 500;  // over every piece of a scene

float length(Vec3 v) { return std::sqrt(dot(v, v)); }
Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

}  // namespace

bool ClearView::inHollow(Vec3 at, const physics::PhysicsWorld& world,
                         const physics::PhysicsWorld::Blocks& blocks) const {
  return world.castRay(at, at - Vec3{0, settings_.hollow, 0}, blocks) < 1;
}

// A sphere that starts in a piece meets it at once, moving one way or the other: towards the
// way out, or up or down.
bool ClearView::inside(Vec3 at, Vec3 toward, const physics::PhysicsWorld& world,
                       const physics::PhysicsWorld::Blocks& blocks) const {
  const Vec3 d = toward - at;
  const float len = length(d);
  const Vec3 step = len > 1e-4f ? d * (0.05f / len) : Vec3{0, 0.05f, 0};
  for (const Vec3 s : {step, step * -1.0f, Vec3{0, 0.05f, 0}, Vec3{0, -0.05f, 0}})
    if (world.sweepSphere(at, at + s, settings_.radius, blocks) < 1e-3f) return true;
  // Deep in a solid piece: a ray from high above meets its top, one from inside meets nothing.
  const Vec3 high = at + Vec3{0, kHigh, 0};
  return world.castRay(high, at, blocks) < 1 && world.castRay(at, high, blocks) >= 1;
}

// The line is a ray, and a sphere of the view's size swept along it from the view, all but the
// last stretch by the subject, which may roll against a wall whose top is above the line's start.
// Glass is seen through, so it only counts where the view itself stands.
bool ClearView::clear(Vec3 at, Vec3 subject, const physics::PhysicsWorld& world,
                      const physics::PhysicsWorld::Blocks& blocks) const {
  const Vec3 from = subject + Vec3{0, settings_.above, 0};
  if (inHollow(at, world, kEveryPiece) || world.castRay(from, at, blocks) < 1) return false;
  const Vec3 d = from - at;
  const float len = length(d);
  if (len > settings_.open &&
      world.sweepSphere(at, at + d * ((len - settings_.open) / len), settings_.radius, blocks) < 1)
    return false;
  return !inside(at, from, world, kEveryPiece);
}

// Clear of pieces, with the subject in sight and the focus too, if there is one (by a ray to
// the near side of a marble, which may touch a wall).
bool ClearView::sees(Vec3 at, Vec3 subject, const Vec3* focus, const physics::PhysicsWorld& world,
                     const physics::PhysicsWorld::Blocks& blocks) const {
  if (!clear(at, subject, world, blocks)) return false;
  if (!focus) return true;
  const Vec3 to = *focus - at;
  const float far = length(to);
  return !(far > 0.25f) || world.castRay(at, at + to * ((far - 0.25f) / far), blocks) >= 1;
}

// Where the camera stands if that is clear; else the first place from which the line is clear,
// out of every hollow, on the arc over the subject at the camera's distance (steeper, up to
// looking straight down), then straight above the camera: first with the focus in sight too,
// then the subject alone; else pulled in along the line to short of the first piece on it; and
// where even that is in a piece, the first of those places with room for the view.
Vec3 ClearView::goal(Vec3 camera, Vec3 subject, const Vec3* focus, const physics::PhysicsWorld& world,
                     const physics::PhysicsWorld::Blocks& blocks) const {
  Vec3 p = camera;
  const float floor = world.castRay(p, p - Vec3{0, settings_.hollow, 0}, kEveryPiece);
  if (floor < 1) p.y += settings_.lift - floor * settings_.hollow;
  const Vec3 top = subject + Vec3{0, settings_.above, 0};
  std::vector<Vec3> places{p};
  const Vec3 off = p - top;
  const float across = std::sqrt(off.x * off.x + off.z * off.z), reach = length(off);
  if (across > 1e-3f) {
    const float from = std::atan2(off.y, across);
    for (int k = 1; k <= settings_.arcSteps; ++k) {
      const float e = from + (1.55f - from) * float(k) / float(settings_.arcSteps);
      const float h = reach * std::cos(e) / across;
      places.push_back(top + Vec3{off.x * h, reach * std::sin(e), off.z * h});
    }
  }
  for (const float rise : {1.5f, 3.0f, 4.5f, 6.0f, 8.0f, 10.0f, 12.5f, 15.0f}) places.push_back(p + Vec3{0, rise, 0});
  for (const Vec3* watched : {focus, static_cast<const Vec3*>(nullptr)}) {
    for (const Vec3& at : places)
      if (sees(at, subject, watched, world, blocks)) return at;
    if (!focus) break;
  }
  const Vec3 line = p - top;
  const float far = length(line);
  const float f = far > settings_.nearest ? world.castRay(top, p, blocks) : 1;
  // Short of the piece with room for the view: a line meeting a floor at a slant comes nearer
  // to it than its own length says.
  for (float d = f * far - settings_.radius; f < 1 && d >= settings_.nearest; d -= settings_.radius) {
    const Vec3 in = top + line * (d / far);
    if (!inHollow(in, world, kEveryPiece) && !inside(in, top, world, kEveryPiece)) return in;
  }
  // Better to lose sight of the subject for a while than to show the inside of a piece.
  for (const Vec3& at : places)
    if (!inHollow(at, world, kEveryPiece) && !inside(at, top, world, kEveryPiece)) return at;
  return p;
}

// The shortest turn from the camera's line to the subject onto the view's to the point. Risen
// straight up or over the arc, that is a steeper pitch and no roll.
physics::Quat ClearView::aim(physics::Quat rotation, Vec3 camera, Vec3 subject, Vec3 at, Vec3 point) {
  const Vec3 a = subject - camera, b = point - at;
  const float la = length(a), lb = length(b);
  if (!(la > 1e-4f && lb > 1e-4f)) return rotation;
  const Vec3 u = a * (1 / la), v = b * (1 / lb);
  const Vec3 c = cross(u, v);
  const float w = 1 + dot(u, v);
  const float n = std::sqrt(dot(c, c) + w * w);
  if (!(n > 1e-4f)) return rotation;  // opposite lines: keep the camera's own
  return posemath::mul(physics::Quat{c.x / n, c.y / n, c.z / n, w / n}, rotation);
}

DrawnView ClearView::place(Vec3 camera, physics::Quat rotation, Vec3 subject, std::optional<Vec3> focus, float dt,
                           const physics::PhysicsWorld& world, const physics::PhysicsWorld::Blocks& blocks) {
  const Vec3 target = goal(camera, subject, focus ? &*focus : nullptr, world, blocks);
  const Vec3 want = target - camera;
  const Vec3 lean = focus ? (*focus - subject) * settings_.toFocus : Vec3{};
  if (!placed_) {
    offset_ = want;
    lean_ = lean;
    placed_ = true;
  } else if (dt > 0) {
    const Vec3 now = camera + offset_;
    const Vec3 top = subject + Vec3{0, settings_.above, 0};  // the arc's centre
    const bool in = length(target - top) < length(now - top) - 1e-3f ||
                    !sees(now, subject, focus ? &*focus : nullptr, world, blocks);
    const float a = 1 - std::exp(-dt / (in ? settings_.inTime : settings_.outTime));
    offset_ = offset_ + (want - offset_) * a;
    lean_ = lean_ + (lean - lean_) * (1 - std::exp(-dt / settings_.focusTime));
  }
  // The glide may leave a piece across the line for the few frames of pulling in, never the
  // view inside a piece: the goal is clear, and so is a view the sphere reaches from it.
  Vec3 at = camera + offset_;
  if (inHollow(at, world, kEveryPiece) || inside(at, target, world, kEveryPiece)) {
    at = target;
    offset_ = want;
  }
  return {at, aim(rotation, camera, subject, at, subject + lean_)};
}

}  // namespace engine
