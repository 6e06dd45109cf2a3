// One physics step of sixteen marbles on a track: through our runtime (with trigger entries
// and their dispatch), through the physics world alone, and as a raw Bullet loop stepping the
// same bodies. Plus a whole 60 s race through the runtime, reported as simulated seconds per
// wall-clock second.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "physics/physics_scenes.h"
#include "platform/component.h"

namespace {

using namespace physicsscenes;

constexpr float kStep = 1.0f / 60;
constexpr int kStepsPerRun = 600;  // rebuild before the marbles come to rest

std::vector<Placed> scene() {
  std::vector<Placed> all = trackBodies();
  for (Placed& m : marbleBodies()) all.push_back(std::move(m));
  return all;
}

// ----- raw Bullet: the same shapes, bodies and step, nothing of ours -----

struct RawWorld {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleIndexVertexArray>> meshes;
  std::vector<std::vector<int>> indices;
  std::vector<std::vector<btVector3>> vertices;
  std::vector<std::unique_ptr<btCollisionObject>> objects;

  btCollisionShape* shapeOf(const Collider& c) {
    switch (c.shape) {
      case Shape::Sphere: shapes.push_back(std::make_unique<btSphereShape>(c.radius)); break;
      case Shape::Box: shapes.push_back(std::make_unique<btBoxShape>(btVector3(c.size.x, c.size.y, c.size.z) * 0.5f)); break;
      case Shape::Mesh: {
        auto& v = vertices.emplace_back();
        for (const Vec3& p : c.vertices) v.emplace_back(p.x, p.y, p.z);
        auto& ix = indices.emplace_back(c.indices.begin(), c.indices.end());
        meshes.push_back(std::make_unique<btTriangleIndexVertexArray>(int(ix.size() / 3), ix.data(), int(3 * sizeof(int)),
                                                                      int(v.size()), v[0].m_floats, int(sizeof(btVector3))));
        shapes.push_back(std::make_unique<btBvhTriangleMeshShape>(meshes.back().get(), true));
        break;
      }
      default: shapes.push_back(std::make_unique<btSphereShape>(c.radius)); break;
    }
    return shapes.back().get();
  }

  explicit RawWorld(const std::vector<Placed>& bodies) {
    world.setGravity(btVector3(0, -9.81f, 0));
    for (const Placed& p : bodies) {
      const btTransform at(btQuaternion::getIdentity(), btVector3(p.pose.position.x, p.pose.position.y, p.pose.position.z));
      btCollisionShape* shape = nullptr;
      if (p.body.colliders.size() == 1) {
        shape = shapeOf(p.body.colliders[0]);
      } else {
        auto compound = std::make_unique<btCompoundShape>();
        for (const Collider& c : p.body.colliders) {
          const Vec3& o = c.offset.position;
          compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(o.x, o.y, o.z)), shapeOf(c));
        }
        shapes.push_back(std::move(compound));
        shape = shapes.back().get();
      }
      if (p.body.colliders[0].trigger) {  // a plain no-response object, as a trigger volume
        auto ghost = std::make_unique<btCollisionObject>();
        ghost->setCollisionShape(shape);
        ghost->setWorldTransform(at);
        ghost->setCollisionFlags(ghost->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
        world.addCollisionObject(ghost.get());
        objects.push_back(std::move(ghost));
        continue;
      }
      const bool dynamic = p.body.kind == BodyKind::Dynamic;
      btVector3 inertia(0, 0, 0);
      if (dynamic) shape->calculateLocalInertia(p.body.mass, inertia);
      btRigidBody::btRigidBodyConstructionInfo info(dynamic ? p.body.mass : 0, nullptr, shape, inertia);
      info.m_startWorldTransform = at;
      info.m_friction = p.body.friction;
      info.m_rollingFriction = p.body.rollingFriction;
      info.m_restitution = p.body.restitution;
      auto rigid = std::make_unique<btRigidBody>(info);
      if (dynamic) {
        rigid->setCcdMotionThreshold(p.body.colliders[0].radius * 0.5f);
        rigid->setCcdSweptSphereRadius(p.body.colliders[0].radius * 0.8f);
      }
      world.addRigidBody(rigid.get());
      objects.push_back(std::move(rigid));
    }
  }
  ~RawWorld() {
    for (auto& o : objects) {
      if (auto* r = btRigidBody::upcast(o.get()))
        world.removeRigidBody(r);
      else
        world.removeCollisionObject(o.get());
    }
  }
};

void BM_StepRawBullet(benchmark::State& state) {
  const std::vector<Placed> bodies = scene();
  auto w = std::make_unique<RawWorld>(bodies);
  int steps = 0;
  for (auto _ : state) {
    if (++steps == kStepsPerRun) {
      state.PauseTiming();
      w = std::make_unique<RawWorld>(bodies);
      steps = 0;
      state.ResumeTiming();
    }
    w->world.stepSimulation(kStep, 0, kStep);
  }
}
BENCHMARK(BM_StepRawBullet);

// ----- our physics world: the same step plus trigger entry detection -----

void BM_StepPhysicsWorld(benchmark::State& state) {
  const std::vector<Placed> bodies = scene();
  auto w = std::make_unique<engine::physics::PhysicsWorld>();
  addAll(*w, bodies, 1);
  std::vector<engine::physics::TriggerEntry> entries;
  int steps = 0;
  for (auto _ : state) {
    if (++steps == kStepsPerRun) {
      state.PauseTiming();
      w = std::make_unique<engine::physics::PhysicsWorld>();
      addAll(*w, bodies, 1);
      steps = 0;
      state.ResumeTiming();
    }
    entries.clear();
    w->step(kStep, entries);
  }
}
BENCHMARK(BM_StepPhysicsWorld);

// ----- through the runtime: one frame of 1/60 s is one physics step, its entries dispatched
// to a component on the finish, and the marbles' poses copied to their objects -----

struct CountEntries : platform::Component {
  int entries = 0;
  void triggerEnter(platform::Object) override { ++entries; }
};

std::unique_ptr<engine::Runtime> runtimeRace(platform::Registry& registry) {
  engine::RuntimeOptions options;
  options.log = [](platform::LogLevel, std::string_view) {};
  options.registry = &registry;
  auto rt = std::make_unique<engine::Runtime>(std::move(options));
  for (const Placed& p : scene()) {
    platform::Object o = rt->create(p.name);
    o->setPosition(p.pose.position);
    rt->addBody(o, p.body);
    if (p.name == "finish") o->add<CountEntries>();
  }
  return rt;
}

void BM_StepRuntime(benchmark::State& state) {
  platform::Registry registry;
  auto rt = runtimeRace(registry);
  int steps = 0;
  for (auto _ : state) {
    if (++steps == kStepsPerRun) {
      state.PauseTiming();
      rt.reset();
      rt = runtimeRace(registry);
      steps = 0;
      state.ResumeTiming();
    }
    rt->frame();
  }
}
BENCHMARK(BM_StepRuntime);

// A 60 s race through the runtime: simulated seconds per wall-clock second.
void BM_Race60s(benchmark::State& state) {
  platform::Registry registry;
  int finished = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto rt = runtimeRace(registry);
    state.ResumeTiming();
    rt->frames(60 * 60);
    state.PauseTiming();
    finished = rt->findByName("finish")->find<CountEntries>()->entries;
    rt.reset();
    state.ResumeTiming();
  }
  state.counters["finish_entries"] = finished;
  state.counters["sim_s_per_wall_s"] = benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Race60s)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
