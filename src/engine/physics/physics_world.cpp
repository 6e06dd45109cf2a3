#include "engine/physics/physics_world.h"

#include <algorithm>
#include <map>

namespace engine::physics {

// Minimal stand-in so the runtime links; bodies are stored and posed but never simulated.
struct PhysicsWorld::Impl {
  struct Entry {
    Body body;
    Pose pose;
    bool enabled = true;
  };
  std::map<std::uint64_t, Entry> bodies;
};

namespace {
std::uint64_t key(platform::ObjectId id) { return (std::uint64_t{id.index} << 32) | id.generation; }
}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::add(platform::ObjectId id, const Body& body, const Pose& pose) {
  impl_->bodies[key(id)] = Impl::Entry{body, pose, true};
}
void PhysicsWorld::remove(platform::ObjectId id) { impl_->bodies.erase(key(id)); }
bool PhysicsWorld::has(platform::ObjectId id) const { return impl_->bodies.count(key(id)) != 0; }
void PhysicsWorld::setEnabled(platform::ObjectId id, bool enabled) {
  if (auto it = impl_->bodies.find(key(id)); it != impl_->bodies.end()) it->second.enabled = enabled;
}
void PhysicsWorld::setPose(platform::ObjectId id, const Pose& pose) {
  if (auto it = impl_->bodies.find(key(id)); it != impl_->bodies.end()) it->second.pose = pose;
}
Pose PhysicsWorld::pose(platform::ObjectId id) const {
  auto it = impl_->bodies.find(key(id));
  return it == impl_->bodies.end() ? Pose{} : it->second.pose;
}
void PhysicsWorld::step(float, std::vector<TriggerEntry>&) { moved_.clear(); }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodies.size(); }

}  // namespace engine::physics
