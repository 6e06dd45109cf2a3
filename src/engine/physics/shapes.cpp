// Bullet shapes for our colliders, and the mass properties of bodies made of them.

#include <algorithm>
#include <cmath>

#include "engine/physics/physics_impl.h"

namespace engine::physics {

namespace {

// Full size, not half: a zero-width box ends up with half extents of 0.0005.
constexpr float kMinExtent = 1e-3f;  // bad sizes from code are clamped, never undefined
constexpr float kMeshMargin = 0.01f;

// NaN and both infinities give kMinExtent too, as std::max alone would let an infinite size
// through: -2 and infinity both become 0.001.
float positive(float v) { return std::isfinite(v) ? std::max(v, kMinExtent) : kMinExtent; }

// Bullet's mesh classes keep pointers into the arrays they are given, so the vertices, indices and
// meshData live in `rec`, which must keep them unchanged for as long as the shape is used.
std::unique_ptr<btCollisionShape> meshShape(const Collider& c, ColliderRec& rec, bool quantized) {
  for (const platform::Vec3& v : c.vertices) rec.meshVertices.push_back(toBt(v));
  const auto count = static_cast<std::uint32_t>(c.vertices.size());
  // One or two leftover indices are ignored: 7 indices make two triangles.
  for (std::size_t t = 0; t + 2 < c.indices.size(); t += 3) {
    const std::uint32_t a = c.indices[t], b = c.indices[t + 1], d = c.indices[t + 2];
    if (a >= count || b >= count || d >= count) continue;  // the parser reports these
    rec.meshIndices.insert(rec.meshIndices.end(), {int(a), int(b), int(d)});
  }
  // Past this point at least one triangle survived, so meshVertices[0] below exists.
  if (rec.meshIndices.empty()) return std::make_unique<btEmptyShape>();
  rec.meshData = std::make_unique<btTriangleIndexVertexArray>(int(rec.meshIndices.size() / 3), rec.meshIndices.data(),
                                                              int(3 * sizeof(int)), int(rec.meshVertices.size()),
                                                              rec.meshVertices[0].m_floats, int(sizeof(btVector3)));
  // The constructor builds the tree from the arrays at once, so they must be complete by now.
  auto shape = std::make_unique<btBvhTriangleMeshShape>(rec.meshData.get(), quantized);
  shape->setMargin(kMeshMargin);
  return shape;
}

}  // namespace

btVector3 toBt(platform::Vec3 v) { return {v.x, v.y, v.z}; }
platform::Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

btTransform toBt(const Pose& p) {
  btQuaternion q(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
  // Written as a negated comparison so that NaN fails it as well; a zero quaternion could not be
  // normalised.
  if (!(q.length2() > 1e-12f) || !std::isfinite(q.length2())) q = btQuaternion::getIdentity();
  return btTransform(q.normalized(), toBt(p.position));
}

Pose fromBt(const btTransform& t) {
  const btQuaternion q = t.getRotation();
  return {fromBt(t.getOrigin()), {q.x(), q.y(), q.z(), q.w()}};
}

void makeCollider(ColliderRec& rec, const Collider& c, int index, const Tuning& tuning) {
  rec.index = index;
  rec.trigger = c.trigger;
  rec.offset = toBt(c.offset);
  // Exact comparison on purpose: when true, the trigger code uses the body's pose as the
  // collider's and skips the multiplication.
  rec.plainOffset = rec.offset.getOrigin().isZero() && rec.offset.getBasis() == btMatrix3x3::getIdentity();
  const float r = positive(c.radius);
  switch (c.shape) {
    case Shape::Sphere:
      rec.shape = std::make_unique<btSphereShape>(r);
      // boundsOf takes its shortcut for a sphere when this is above zero.
      rec.sphereRadius = static_cast<const btSphereShape&>(*rec.shape).getRadius();
      break;
    case Shape::Box:
      rec.shape = std::make_unique<btBoxShape>(btVector3(positive(c.size.x), positive(c.size.y), positive(c.size.z)) *
                                               0.5f);
      break;
    case Shape::Capsule:
      // The height includes both caps, while Bullet wants the distance between their centres:
      // height 2 and radius 0.5 give 1, and height 0.8 gives 0, a sphere.
      rec.shape = std::make_unique<btCapsuleShape>(r, std::max(positive(c.height) - 2 * r, 0.0f));
      break;
    case Shape::Cylinder:
      rec.shape = std::make_unique<btCylinderShape>(btVector3(r, positive(c.height) * 0.5f, r));
      break;
    case Shape::Mesh: rec.shape = meshShape(c, rec, tuning.quantizedMeshes); break;
  }
  // The probe holds a plain pointer, so this follows the switch and `rec` keeps ownership.
  rec.probe.setCollisionShape(rec.shape.get());
}

// Mass is shared equally by count, not by volume: 3 over two solids is 1.5 each, and an offset of
// (2, 0, 0) then adds (0, 6, 6).
btVector3 compoundInertia(const std::vector<const ColliderRec*>& solids, float mass) {
  btVector3 total(0, 0, 0);
  if (solids.empty()) return total;
  const float m = mass / float(solids.size());
  for (const ColliderRec* s : solids) {
    btVector3 local(0, 0, 0);
    s->shape->calculateLocalInertia(m, local);
    // Parallel axis term for the collider's offset from the body origin.
    const btVector3 d = s->offset.getOrigin();
    total += local +
             m * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(), d.x() * d.x() + d.y() * d.y());
  }
  return total;
}

// Radius of a centred ball that fits inside the shape: a box of 4 by 2 by 6 gives 1. A mesh has no
// known inside, so it gives 0.
float innerRadius(const Collider& c) {
  switch (c.shape) {
    case Shape::Sphere:
    case Shape::Capsule: return positive(c.radius);
    case Shape::Cylinder: return std::min(positive(c.radius), positive(c.height) * 0.5f);
    case Shape::Box: return positive(std::min({c.size.x, c.size.y, c.size.z})) * 0.5f;
    case Shape::Mesh: return 0;
  }
  return 0;
}

}  // namespace engine::physics
