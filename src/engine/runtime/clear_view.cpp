#include "engine/runtime/clear_view.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

using platform::Vec3;

float length(Vec3 v) { return std::sqrt(dot(v, v)); }

}  // namespace

bool ClearView::inHollow(Vec3 at, const physics::PhysicsWorld& world,
                         const physics::PhysicsWorld::Blocks& blocks) const {
  return world.castRay(at, at - Vec3{0, settings_.hollow, 0}, blocks) < 1;
}

// A sphere that starts in a piece meets it at once, moving one way or the other.
bool ClearView::inside(Vec3 at, Vec3 toward, const physics::PhysicsWorld& world,
                       const physics::PhysicsWorld::Blocks& blocks) const {
  const Vec3 d = toward - at;
  const float len = length(d);
  const Vec3 step = len > 1e-4f ? d * (0.05f / len) : Vec3{0, 0.05f, 0};
  if (world.sweepSphere(at, at + step, settings_.radius, blocks) < 1e-3f ||
      world.sweepSphere(at, at - step, settings_.radius, blocks) < 1e-3f)
    return true;
  // Deep in a solid piece: a ray from outside meets its face, one from inside meets nothing.
  return len > 1e-4f && world.castRay(toward, at, blocks) < 1 && world.castRay(at, toward, blocks) >= 1;
}

bool ClearView::clear(Vec3 at, Vec3 subject, const physics::PhysicsWorld& world,
                      const physics::PhysicsWorld::Blocks& blocks) const {
  const Vec3 from = subject + Vec3{0, settings_.above, 0};
  return !inHollow(at, world, blocks) && world.sweepSphere(from, at, settings_.radius, blocks) >= 1;
}

// Where the camera stands if that is clear; else the lowest of a few places above it from which
// the line is clear, out of every hollow; else pulled in along the line to short of the first
// piece on it.
Vec3 ClearView::goal(Vec3 camera, Vec3 subject, const physics::PhysicsWorld& world,
                     const physics::PhysicsWorld::Blocks& blocks) const {
  Vec3 p = camera;
  const float floor = world.castRay(p, p - Vec3{0, settings_.hollow, 0}, blocks);
  if (floor < 1) p.y += settings_.lift - floor * settings_.hollow;
  for (const float rise : {0.0f, 1.5f, 3.0f, 4.5f, 6.0f})
    if (clear(p + Vec3{0, rise, 0}, subject, world, blocks)) return p + Vec3{0, rise, 0};
  const Vec3 from = subject + Vec3{0, settings_.above, 0};
  const Vec3 line = p - from;
  const float far = length(line);
  if (!(far > settings_.nearest)) return p;
  float f = world.sweepSphere(from, p, settings_.radius, blocks);
  // A sphere that starts against a piece beside the subject (a peg, say) says nothing of the
  // line: a ray does.
  if (f * far < settings_.radius) f = world.castRay(from, p, blocks);
  if (f >= 1) return p;
  const float d = std::max(f * far - settings_.radius, settings_.nearest);
  const Vec3 in = from + line * (d / far);
  if (!inHollow(in, world, blocks)) return in;
  // Pulled in, it would be down in a piece (between two turns of a spiral, say): better to lose
  // sight of the subject for a while from above than to show the inside of a piece.
  return p;
}

Vec3 ClearView::place(Vec3 camera, Vec3 subject, float dt, const physics::PhysicsWorld& world,
                      const physics::PhysicsWorld::Blocks& blocks) {
  const Vec3 target = goal(camera, subject, world, blocks);
  const Vec3 want = target - camera;
  if (!placed_) {
    offset_ = want;
    placed_ = true;
  } else if (dt > 0) {
    const Vec3 now = camera + offset_;
    const bool in = length(target - subject) < length(now - subject);
    const float a = 1 - std::exp(-dt / (in ? settings_.inTime : settings_.outTime));
    offset_ = offset_ + (want - offset_) * a;
  }
  // The glide may leave a piece across the line for the few frames of pulling in, never the
  // view inside a piece: the goal is clear, and so is a view the sphere reaches from it.
  Vec3 at = camera + offset_;
  if (inHollow(at, world, blocks) || inside(at, target, world, blocks)) {
    at = target;
    offset_ = want;
  }
  return at;
}

}  // namespace engine
