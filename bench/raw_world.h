#pragma once

// A raw Bullet world built from a game scene, written against Bullet alone: the loader's body
// descriptions (shapes, sizes, materials, masses) turned into the same Bullet shapes, margins,
// mass properties, continuous collision settings and world settings that the engine makes,
// placed at the start poses the engine drew (seeded jitter included). Trigger colliders take
// no part in the engine's Bullet world and none here: a game of raw Bullet pays for its own
// trigger tests on top. It mirrors what game code did to the engine's bodies before each step
// (bodies enabled, disabled or gone; static and kinematic poses written), so both worlds
// simulate the same race: it replays on its own, after the engine's run of the track, what
// record() kept of each engine frame.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics_world.h"
#include "engine/runtime/pose_math.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_loader.h"

namespace bench {

using engine::physics::Body;
using engine::physics::BodyKind;
using engine::physics::Collider;
using engine::physics::Pose;
using engine::physics::Shape;

inline btTransform toBullet(const Pose& p) {
  btQuaternion q(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w);
  if (!(q.length2() > 1e-12f)) q = btQuaternion::getIdentity();
  return btTransform(q.normalized(), btVector3(p.position.x, p.position.y, p.position.z));
}

class RawWorld {
 public:
  // The bodies of `staged`, each matched by its object's path to the engine's object; the
  // engine must have loaded that scene.
  RawWorld(const engine::scene::StagedScene& staged, engine::Runtime& rt, const engine::physics::Tuning& tuning)
      : rt_(rt), tuning_(tuning) {
    world_.setGravity(btVector3(0, -9.81f, 0));
    // The engine's choice of Bullet settings is one a raw Bullet game could make too.
    world_.setForceUpdateAllAabbs(tuning.updateRestingBounds);
    world_.getSolverInfo().m_numIterations = std::max(1, tuning.solverIterations);
    std::vector<std::string> paths(staged.objects.size());
    std::vector<Pose> world(staged.objects.size());
    for (std::size_t i = 0; i < staged.objects.size(); ++i) {
      const auto& o = staged.objects[i];
      paths[i] = o.parent < 0 ? o.name : paths[std::size_t(o.parent)] + "/" + o.name;
      world[i] = o.parent < 0 ? o.local : engine::posemath::compose(world[std::size_t(o.parent)], o.local);
      if (!o.body) continue;
      const platform::ObjectId id = rt.findPath(paths[i]).id();
      if (id.generation == 0 || !rt.physics().has(id)) continue;
      const std::size_t before = bodies_.size();
      // A pose read back from the engine went through a quaternion; placed as the loader placed
      // it, the basis is bit for bit the engine's. Moving bodies start where the jitter put them.
      const Pose engineNow = rt.physics().pose(id);
      add(id, *o.body, o.body->kind == BodyKind::Dynamic ? engineNow : world[i]);
      if (bodies_.size() == before) continue;
      bodies_.back().seen = engineNow;
      // In the engine's order: added, and taken out again at once when its object is inactive.
      Rec& r = bodies_.back();
      if (r.kind == BodyKind::Dynamic) {  // built after the engine's first step of the scene
        const platform::Vec3 v = rt.physics().linearVelocity(r.id);
        r.rigid->setLinearVelocity(btVector3(v.x, v.y, v.z));
      }
      world_.addRigidBody(r.rigid.get());
      r.inWorld = true;
      if (!live(r.id)) {
        world_.removeRigidBody(r.rigid.get());
        r.inWorld = false;
      }
      r.wantPresent = r.recordedPresent = r.inWorld;
      r.recorded = engineNow;
    }
  }
  ~RawWorld() {
    for (Rec& r : bodies_)
      if (r.inWorld) world_.removeRigidBody(r.rigid.get());
  }
  RawWorld(const RawWorld&) = delete;
  RawWorld& operator=(const RawWorld&) = delete;

  // Applies what replay() took over, so this world's next step starts as the engine's did.
  void apply() {
    bool wake = false;
    for (Rec& r : bodies_) {
      if (r.wantPresent != r.inWorld) {
        if (r.wantPresent)
          world_.addRigidBody(r.rigid.get());
        else
          world_.removeRigidBody(r.rigid.get());
        r.inWorld = r.wantPresent;
        wake = true;
      }
      if (!r.inWorld || r.kind == BodyKind::Dynamic || !r.moved) continue;
      r.moved = false;
      const btTransform t = toBullet(r.seen);
      r.rigid->setWorldTransform(t);
      if (r.kind == BodyKind::Static) {
        r.rigid->setInterpolationWorldTransform(t);
        world_.updateSingleAabb(r.rigid.get());
        wake = true;
      }
    }
    if (wake)
      for (Rec& r : bodies_)
        if (r.kind == BodyKind::Dynamic && r.inWorld) r.rigid->activate(true);
  }

  void step(float dt) { world_.stepSimulation(dt, 0, dt); }

  // Keeps what game code left in the engine's bodies before its next frame, for a replay:
  // which bodies take part, and where static and kinematic ones were moved to.
  void record() {
    for (std::uint32_t i = 0; i < bodies_.size(); ++i) {
      Rec& r = bodies_[i];
      const bool present = rt_.physics().has(r.id) && live(r.id);
      bool moved = false;
      if (present && r.kind != BodyKind::Dynamic) {
        const Pose p = rt_.physics().pose(r.id);
        moved = !same(p, r.recorded);
        if (moved) r.recorded = p;
      }
      if (present != r.recordedPresent || moved) changes_.push_back({i, present, moved, r.recorded});
      r.recordedPresent = present;
    }
    frameEnds_.push_back(changes_.size());
  }
  // Keeps where the engine's moving bodies are after that frame, to measure a replay against.
  void recordEngine() {
    for (const Rec& r : bodies_)
      if (r.kind == BodyKind::Dynamic)
        enginePositions_.push_back(rt_.physics().has(r.id) ? rt_.physics().pose(r.id).position
                                                           : platform::Vec3{kGone, kGone, kGone});
  }
  std::size_t recordedFrames() const { return frameEnds_.size(); }
  void dropLastRecord() {
    if (frameEnds_.empty()) return;
    frameEnds_.pop_back();
    changes_.resize(frameEnds_.empty() ? 0 : frameEnds_.back());
  }
  // Recorded frame k's changes taken over (untimed by the caller: call before step()).
  void replay(std::size_t k) {
    for (std::size_t c = k == 0 ? 0 : frameEnds_[k - 1]; c < frameEnds_[k]; ++c) {
      const Change& ch = changes_[c];
      Rec& r = bodies_[ch.rec];
      r.wantPresent = ch.present;
      if (ch.moved) r.moved = true, r.seen = ch.pose;
    }
    apply();
  }
  // After replaying and stepping frame k: the largest distance to where the engine had them.
  double replayDivergence(std::size_t k) const {
    double worst = 0;
    std::size_t at = k * dynamicCount();
    for (const Rec& r : bodies_) {
      if (r.kind != BodyKind::Dynamic) continue;
      const platform::Vec3 e = enginePositions_[at++];
      if (!r.inWorld || e.x == kGone) continue;
      const btVector3 d = r.rigid->getWorldTransform().getOrigin() - btVector3(e.x, e.y, e.z);
      worst = std::max(worst, double(d.length()));
    }
    return worst;
  }

  int manifolds() const { return world_.getDispatcher()->getNumManifolds(); }
  std::size_t bodyCount() const { return bodies_.size(); }

 private:
  struct Rec {
    platform::ObjectId id;
    BodyKind kind = BodyKind::Static;
    std::unique_ptr<btRigidBody> rigid;
    bool inWorld = false;
    bool wantPresent = false;
    bool moved = false;
    Pose seen;                     // the pose replay() last took over for it
    bool recordedPresent = false;  // as record() last found it
    Pose recorded;
  };
  struct Change {
    std::uint32_t rec;
    bool present, moved;
    Pose pose;
  };
  static constexpr float kGone = 1e30f;
  std::size_t dynamicCount() const {
    return std::size_t(
        std::count_if(bodies_.begin(), bodies_.end(), [](const Rec& r) { return r.kind == BodyKind::Dynamic; }));
  }

  static bool same(const Pose& a, const Pose& b) {
    return a.position == b.position && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
           a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w;
  }

  bool live(platform::ObjectId id) const {
    const platform::SceneObject* o = rt_.resolve(id);
    return o && o->activeInHierarchy() && !o->destroyed();
  }

  static float innerRadius(const Collider& c) {
    switch (c.shape) {
      case Shape::Sphere:
      case Shape::Capsule: return c.radius;
      case Shape::Cylinder: return std::min(c.radius, c.height * 0.5f);
      case Shape::Box: return std::min({c.size.x, c.size.y, c.size.z}) * 0.5f;
      case Shape::Mesh: return 0;
    }
    return 0;
  }

  btCollisionShape* keep(std::unique_ptr<btCollisionShape> s) {
    shapes_.push_back(std::move(s));
    return shapes_.back().get();
  }

  btCollisionShape* shapeOf(const Collider& c) {
    switch (c.shape) {
      case Shape::Sphere: return keep(std::make_unique<btSphereShape>(c.radius));
      case Shape::Box: return keep(std::make_unique<btBoxShape>(btVector3(c.size.x, c.size.y, c.size.z) * 0.5f));
      case Shape::Capsule:
        return keep(std::make_unique<btCapsuleShape>(c.radius, std::max(c.height - 2 * c.radius, 0.0f)));
      case Shape::Cylinder:
        return keep(std::make_unique<btCylinderShape>(btVector3(c.radius, c.height * 0.5f, c.radius)));
      case Shape::Mesh: {
        auto& v = vertices_.emplace_back();
        for (const platform::Vec3& p : c.vertices) v.emplace_back(p.x, p.y, p.z);
        auto& ix = indices_.emplace_back(c.indices.begin(), c.indices.end());
        meshes_.push_back(std::make_unique<btTriangleIndexVertexArray>(
            int(ix.size() / 3), ix.data(), int(3 * sizeof(int)), int(v.size()), v[0].m_floats, int(sizeof(btVector3))));
        auto mesh = std::make_unique<btBvhTriangleMeshShape>(meshes_.back().get(), tuning_.quantizedMeshes);
        mesh->setMargin(0.01f);
        return keep(std::move(mesh));
      }
    }
    return nullptr;
  }

  void add(platform::ObjectId id, const Body& body, const Pose& pose) {
    std::vector<const Collider*> solids;
    for (const Collider& c : body.colliders)
      if (!c.trigger) solids.push_back(&c);
    if (solids.empty()) return;
    const bool dynamic = body.kind == BodyKind::Dynamic;
    const float mass = dynamic ? std::max(body.mass, 1e-3f) : 0.0f;
    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    const Pose& o = solids[0]->offset;
    const bool offset = !(o.position == platform::Vec3{}) || o.rotation.x != 0 || o.rotation.y != 0 ||
                        o.rotation.z != 0 || o.rotation.w != 1;
    if (solids.size() == 1 && !offset) {
      shape = shapeOf(*solids[0]);
      if (dynamic) shape->calculateLocalInertia(mass, inertia);
    } else {
      auto compound = std::make_unique<btCompoundShape>(true, int(solids.size()));
      const float share = mass / float(solids.size());
      for (const Collider* c : solids) {
        btCollisionShape* child = shapeOf(*c);
        const btTransform at = toBullet(c->offset);
        compound->addChildShape(at, child);
        if (!dynamic) continue;
        btVector3 local(0, 0, 0);
        child->calculateLocalInertia(share, local);
        const btVector3 d = at.getOrigin();
        inertia += local + share * btVector3(d.y() * d.y() + d.z() * d.z(), d.x() * d.x() + d.z() * d.z(),
                                             d.x() * d.x() + d.y() * d.y());
      }
      shape = keep(std::move(compound));
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = toBullet(pose);
    info.m_friction = body.friction;
    info.m_rollingFriction = body.rollingFriction;
    info.m_restitution = body.restitution;
    info.m_linearDamping = body.linearDamping;
    info.m_angularDamping = body.angularDamping;
    Rec r;
    r.id = id;
    r.kind = body.kind;
    r.rigid = std::make_unique<btRigidBody>(info);
    if (body.kind == BodyKind::Kinematic) {
      r.rigid->setCollisionFlags(r.rigid->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      r.rigid->setActivationState(DISABLE_DEACTIVATION);
    }
    if (!tuning_.speculativeContacts) r.rigid->setContactProcessingThreshold(0);
    if (dynamic) {
      r.rigid->setSleepingThresholds(tuning_.sleepSpeed, tuning_.sleepSpin);
      float radius = 0;
      for (const Collider* c : solids) radius = radius == 0 ? innerRadius(*c) : std::min(radius, innerRadius(*c));
      if (radius > 0) {
        r.rigid->setCcdMotionThreshold(radius * 0.5f);
        r.rigid->setCcdSweptSphereRadius(radius * 0.8f);
      }
    }
    bodies_.push_back(std::move(r));
  }

  engine::Runtime& rt_;
  engine::physics::Tuning tuning_;
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &config_};
  std::vector<std::unique_ptr<btCollisionShape>> shapes_;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes_;
  std::vector<std::vector<btVector3>> vertices_;
  std::vector<std::vector<int>> indices_;
  std::vector<Rec> bodies_;
  // What record() kept: each frame's changes (frameEnds_[k]: where frame k's end), and after
  // each frame the engine's moving bodies' positions, in the order of bodies_.
  std::vector<Change> changes_;
  std::vector<std::size_t> frameEnds_;
  std::vector<platform::Vec3> enginePositions_;
};

}  // namespace bench
