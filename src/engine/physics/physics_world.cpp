// Bodies and stepping. Every object with a body owns one Bullet rigid body made of its solid
// colliders (one shape, or a compound when there are several or one sits at an offset); its
// trigger colliders are query probes outside the Bullet world (see trigger_entries.cpp), and a
// body of trigger colliders only never enters it. Disabled bodies leave the Bullet world and
// come back with their pose unchanged.

#include <cmath>

#include "engine/physics/physics_impl.h"

namespace engine::physics {

namespace {

constexpr float kMinMass = 1e-3f;

bool sameTransform(const btTransform& a, const btTransform& b) {
  return a.getOrigin() == b.getOrigin() && a.getBasis() == b.getBasis();
}

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

bool finite(platform::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool finite(const Pose& p) {
  const Quat& q = p.rotation;
  return finite(p.position) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// The rigid body's shape and local inertia, built from the solid colliders.
btCollisionShape* bodyShape(BodyRec& b, const std::vector<const ColliderRec*>& solids) {
  if (solids.empty()) {
    b.empty = std::make_unique<btEmptyShape>();
    return b.empty.get();
  }
  if (solids.size() == 1 && sameTransform(solids[0]->offset, btTransform::getIdentity())) return solids[0]->shape.get();
  b.compound = std::make_unique<btCompoundShape>(true, int(solids.size()));
  for (const ColliderRec* s : solids) b.compound->addChildShape(s->offset, s->shape.get());
  return b.compound.get();
}

void setupContinuousCollision(btRigidBody& rigid, const Body& body) {
  float r = 0;
  for (const Collider& c : body.colliders)
    if (!c.trigger) r = (r == 0) ? innerRadius(c) : std::min(r, innerRadius(c));
  if (r <= 0) return;
  // Bodies that move more than half their radius in a step are swept, so they cannot pass
  // through thin walls; the swept sphere is a little smaller than the body to avoid snagging.
  rigid.setCcdMotionThreshold(r * 0.5f);
  rigid.setCcdSweptSphereRadius(r * 0.8f);
}

}  // namespace

PhysicsWorld::Impl::Impl(const Tuning& t) : tuning(t) {
  world.setGravity(btVector3(0, -9.81f, 0));
  world.setForceUpdateAllAabbs(t.updateRestingBounds);
  world.getSolverInfo().m_numIterations = std::max(1, t.solverIterations);
  gDeactivationTime = t.sleepAfter;
}

PhysicsWorld::Impl::~Impl() {
  for (auto& [key, b] : bodies) removeFromWorld(*b);
}

BodyRec* PhysicsWorld::Impl::find(platform::ObjectId id) const {
  auto it = bodies.find(keyOf(id));
  return it == bodies.end() ? nullptr : it->second.get();
}

void PhysicsWorld::Impl::addToWorld(BodyRec& b) {
  if (!b.empty && !b.rigid->isInWorld()) world.addRigidBody(b.rigid.get());
}

void PhysicsWorld::Impl::removeFromWorld(BodyRec& b) {
  if (!b.rigid || !b.rigid->isInWorld()) return;
  world.removeRigidBody(b.rigid.get());
  // An emptied world starts over: the broadphase's trees and counters would otherwise carry
  // the last scene's history into the next, whose race would then depend on what ran before.
  if (world.getNumCollisionObjects() == 0) broadphase.resetPool(&dispatcher);
}

void PhysicsWorld::Impl::forgetPairsOf(BodyKey key) {
  for (auto& [k, b] : bodies)
    if (b->hasTrigger)
      for (ColliderRec& c : b->colliders) {
        if (k == key)
          c.overlaps.clear();
        else
          std::erase_if(c.overlaps, [key](const Overlap& o) { return o.key == key; });
      }
}

void PhysicsWorld::Impl::markChanged(BodyRec& b, bool BodyRec::*flag) {
  if (!b.fresh && !b.movedByCode) changed.push_back(&b);
  b.*flag = true;
}

void PhysicsWorld::Impl::rebuildLists() {
  moving.clear();
  triggers.clear();
  solids.clear();
  for (auto& [key, b] : bodies) {
    if (!b->enabled) continue;
    if (b->kind != BodyKind::Static) moving.push_back(b.get());
    for (ColliderRec& c : b->colliders) (c.trigger ? triggers : solids).push_back({c.box, b.get(), &c});
  }
  listsDirty = false;
}

void PhysicsWorld::Impl::wakeDynamics() {
  if (listsDirty) rebuildLists();
  for (BodyRec* b : moving)
    if (b->kind == BodyKind::Dynamic) b->rigid->activate(true);
}

PhysicsWorld::PhysicsWorld(const Tuning& tuning) : impl_(std::make_unique<Impl>(tuning)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(platform::ObjectId id, const Body& body, const Pose& pose) {
  remove(id);
  auto b = std::make_unique<BodyRec>();
  b->key = keyOf(id);
  b->serial = impl_->nextSerial++;
  b->kind = body.kind;
  b->colliders.reserve(body.colliders.size());
  for (std::size_t i = 0; i < body.colliders.size(); ++i)
    makeCollider(b->colliders.emplace_back(), body.colliders[i], int(i), impl_->tuning);
  std::vector<const ColliderRec*> solids;
  for (const ColliderRec& c : b->colliders) {
    if (c.trigger)
      b->hasTrigger = true;
    else
      solids.push_back(&c);
  }
  btCollisionShape* shape = bodyShape(*b, solids);
  const bool dynamic = body.kind == BodyKind::Dynamic;
  const float mass = dynamic ? std::max(finiteOr(body.mass, 1.0f), kMinMass) : 0.0f;
  btVector3 inertia(0, 0, 0);
  if (dynamic) {
    if (shape == b->compound.get())
      inertia = compoundInertia(solids, mass);
    else
      shape->calculateLocalInertia(mass, inertia);
  }
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
  info.m_startWorldTransform = finite(pose) ? toBt(pose) : btTransform::getIdentity();
  info.m_friction = finiteOr(body.friction, 0.5f);
  info.m_rollingFriction = finiteOr(body.rollingFriction, 0.0f);
  info.m_restitution = finiteOr(body.restitution, 0.0f);
  info.m_linearDamping = finiteOr(body.linearDamping, 0.0f);
  info.m_angularDamping = finiteOr(body.angularDamping, 0.0f);
  b->rigid = std::make_unique<btRigidBody>(info);
  b->rigid->setUserPointer(b.get());  // contact hits name their bodies through it
  if (body.kind == BodyKind::Kinematic) {
    b->rigid->setCollisionFlags(b->rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    b->rigid->setActivationState(DISABLE_DEACTIVATION);
  }
  if (dynamic) {
    setupContinuousCollision(*b->rigid, body);
    b->rigid->setSleepingThresholds(impl_->tuning.sleepSpeed, impl_->tuning.sleepSpin);
  }
  if (!impl_->tuning.speculativeContacts) b->rigid->setContactProcessingThreshold(0);
  b->stepStart = b->rigid->getWorldTransform();
  impl_->addToWorld(*b);
  impl_->markChanged(*b, &BodyRec::fresh);
  impl_->listsDirty = true;
  impl_->bodies.emplace(b->key, std::move(b));
}

void PhysicsWorld::remove(platform::ObjectId id) {
  auto it = impl_->bodies.find(keyOf(id));
  if (it == impl_->bodies.end()) return;
  impl_->removeFromWorld(*it->second);
  impl_->forgetPairsOf(it->first);
  std::erase(impl_->changed, it->second.get());
  impl_->listsDirty = true;
  impl_->bodies.erase(it);
  impl_->wakeDynamics();  // whatever rested on it must fall
}

bool PhysicsWorld::has(platform::ObjectId id) const { return impl_->find(id) != nullptr; }

void PhysicsWorld::setEnabled(platform::ObjectId id, bool enabled) {
  BodyRec* b = impl_->find(id);
  if (!b || b->enabled == enabled) return;
  b->enabled = enabled;
  impl_->listsDirty = true;
  if (enabled) {
    impl_->addToWorld(*b);
    b->rigid->activate(true);
    impl_->markChanged(*b, &BodyRec::fresh);
  } else {
    impl_->removeFromWorld(*b);
    // Overlaps end with the body: back inside a trigger later, it enters again.
    impl_->forgetPairsOf(b->key);
  }
  impl_->wakeDynamics();
}

void PhysicsWorld::setPose(platform::ObjectId id, const Pose& pose) {
  BodyRec* b = impl_->find(id);
  if (!b || !finite(pose)) return;  // a broken write must not poison the world
  const btTransform t = toBt(pose);
  if (b->kind == BodyKind::Kinematic && b->enabled) {
    // Driven: the next step moves it there, with the velocity that takes, swept for triggers.
    if (sameTransform(t, b->kinematicTargetSet ? b->kinematicTarget : b->rigid->getWorldTransform())) return;
    b->kinematicTarget = t;
    b->kinematicTargetSet = true;
    impl_->markChanged(*b, &BodyRec::movedByCode);
    return;
  }
  if (sameTransform(t, b->rigid->getWorldTransform())) return;
  // Teleport: no sweep from the old pose; the end-of-step test sees where it landed.
  b->kinematicTargetSet = false;
  b->rigid->setWorldTransform(t);
  b->rigid->setInterpolationWorldTransform(t);
  b->stepStart = t;  // a static body's steps start where it stands
  impl_->markChanged(*b, &BodyRec::movedByCode);
  if (b->rigid->isInWorld()) impl_->world.updateSingleAabb(b->rigid.get());
  if (b->kind == BodyKind::Dynamic)
    b->rigid->activate(true);
  else
    impl_->wakeDynamics();
}

void PhysicsWorld::setPosition(platform::ObjectId id, platform::Vec3 position) {
  if (!impl_->find(id)) return;
  Pose p = pose(id);
  p.position = position;
  setPose(id, p);
}

Pose PhysicsWorld::pose(platform::ObjectId id) const {
  const BodyRec* b = impl_->find(id);
  if (!b) return {};
  return fromBt(b->kinematicTargetSet ? b->kinematicTarget : b->rigid->getWorldTransform());
}

platform::Vec3 PhysicsWorld::linearVelocity(platform::ObjectId id) const {
  const BodyRec* b = impl_->find(id);
  return (b && b->kind == BodyKind::Dynamic) ? fromBt(b->rigid->getLinearVelocity()) : platform::Vec3{};
}

void PhysicsWorld::setLinearVelocity(platform::ObjectId id, platform::Vec3 velocity) {
  BodyRec* b = impl_->find(id);
  if (!b || b->kind != BodyKind::Dynamic || !finite(velocity)) return;
  b->rigid->setLinearVelocity(toBt(velocity));
  b->rigid->activate(true);
}

void PhysicsWorld::step(float dt, std::vector<TriggerEntry>& entries) {
  moved_.clear();
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Impl& m = *impl_;
  if (m.listsDirty) m.rebuildLists();
  for (BodyRec* b : m.moving) {
    b->stepStart = b->rigid->getWorldTransform();
    if (b->kinematicTargetSet) {
      // The interpolation transform keeps the old pose, so Bullet derives the body's velocity.
      b->rigid->setWorldTransform(b->kinematicTarget);
      b->kinematicTargetSet = false;
    }
  }
  m.world.stepSimulation(dt, 0, dt);
  m.detectEntries(entries, moved_);
  hits_.clear();
  if (reportHits_) m.collectHits(hits_);
}

void PhysicsWorld::setReportHits(bool on) {
  reportHits_ = on;
  if (!on) hits_.clear();
}

std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

platform::Vec3 PhysicsWorld::gravity() const { return fromBt(impl_->world.getGravity()); }
void PhysicsWorld::setGravity(platform::Vec3 g) {
  if (!finite(g)) return;
  impl_->world.setGravity(toBt(g));
  impl_->wakeDynamics();
}

}  // namespace engine::physics
