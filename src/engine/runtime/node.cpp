#include <algorithm>
#include <cstdint>

#include "engine/runtime/pose_math.h"
#include "platform/bit_cast.h"
#include "engine/runtime/runtime_impl.h"

namespace engine {

namespace {

bool isIdentity(const physics::Pose& p) {
  const physics::Quat& q = p.rotation;
  return p.position.x == 0 && p.position.y == 0 && p.position.z == 0 && q.x == 0 && q.y == 0 && q.z == 0 && q.w == 1;
}

// Neither zero nor infinite nor NaN: its magnitude's bits lie from the smallest to the largest finite.
unsigned plain(float v) { return (platform::bitCast<std::uint32_t>(v) & 0x7fffffffu) - 1u < 0x7f7fffffu; }

// Composed with or taken relative to an identity pose, a pose keeps every number but the sign of
// a zero: one with no zero (nor anything not finite) is its own answer, bit for bit. The marbles
// hang under such a parent, and are written every step and read every frame.
bool keepsUnder(const physics::Pose& p) {
  const physics::Quat& q = p.rotation;
  // No branches: each is almost always true.
  return (plain(p.position.x) & plain(p.position.y) & plain(p.position.z) & plain(q.x) & plain(q.y) & plain(q.z) &
          plain(q.w)) != 0;
}

}  // namespace

std::string Node::path() const {
  std::string out = name_;
  for (Node* p = rt_.node(parent_); p; p = rt_.node(p->parent_)) out = p->name_ + "/" + out;
  return out;
}

void Node::setTag(std::string_view tag) {
  if (tag == tag_) return;
  rt_.indexTag(*this, false);
  tag_ = tag;
  rt_.indexTag(*this, true);
}

void Node::changeActive(bool on) {
  activeSelf_ = on;
  Node* p = rt_.node(parent_);
  const bool parentLive = !p || p->live_;
  if (!parentLive || destroyed_) return;  // the hierarchy state does not change
  rt_.setLive(*this, on);
}

physics::Pose Node::worldPose() const {
  // A root, or under identity poses only with numbers the walk would keep: nothing to compose,
  // nor to keep. The marbles, read every frame, are the second.
  if (parent_.generation == 0 || (identityAbove_ && localKeeps_)) return local_;
  if (worldStamp_ == rt_.poseEpoch) return world_;
  physics::Pose pose = local_;
  for (Node* p = rt_.node(parent_); p; p = rt_.node(p->parent_))
    if (!isIdentity(p->local_) || !keepsUnder(pose)) pose = posemath::compose(p->local_, pose);
  world_ = pose;
  worldStamp_ = rt_.poseEpoch;
  return pose;
}

void Node::setWorldPose(const physics::Pose& world) {
  Node* p = parent_.generation == 0 ? nullptr : rt_.node(parent_);
  if (!p) {  // a root
    setLocal(world);
    return;
  }
  const bool keeps = keepsUnder(world);
  if (identityAbove_ && keeps) {  // under identity poses only
    storeLocal(world, keeps);
    return;
  }
  const physics::Pose parent = p->worldPose();
  if (isIdentity(parent) && keeps)
    storeLocal(world, keeps);
  else
    setLocal(posemath::relative(parent, world));
}

bool Node::identityUnder(const Node* parent) {
  return !parent || (parent->identityAbove_ && isIdentity(parent->local_));
}

// A root's world pose is its local one whatever its numbers: it needs no test.
void Node::setLocal(const physics::Pose& local) { storeLocal(local, parent_.generation != 0 && keepsUnder(local)); }

void Node::storeLocal(const physics::Pose& local, bool keeps) {
  const bool was = isIdentity(local_);
  local_ = local;
  localKeeps_ = keeps;
  ++rt_.poseEpoch;
  if (was == isIdentity(local_) || children_.empty()) return;
  // Seldom: an object that others hang under moved onto or off the identity pose.
  std::vector<Node*> below;
  rt_.collectSubtree(*this, below);
  for (Node* n : below)
    if (n != this) n->identityAbove_ = identityUnder(rt_.node(n->parent_));
}

void Node::setPosition(platform::Vec3 world) {
  physics::Pose pose = worldPose();
  if (pose.position == world) return;  // nothing moves, nothing to tell the body
  pose.position = world;
  setWorldPose(pose);
  rt_.syncBodies(*this);
}

Object Node::descendant(std::string_view path) const {
  const Node* at = this;
  while (!path.empty()) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (ObjectId c : at->children_) {
      const Node* n = rt_.node(c);
      if (n && !n->destroyed_ && n->name_ == part) {
        next = n;
        break;
      }
    }
    if (!next) return {};
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at == this ? Object{} : at->handle();
}

void Node::destroy() {
  if (destroyed_) return;
  std::vector<Node*> subtree;
  rt_.collectSubtree(*this, subtree);
  for (Node* n : subtree) {
    n->destroyed_ = true;
    if (n->hasBody_) rt_.physics.remove(n->id_);
    n->hasBody_ = false;
  }
  ++platform::detail::activeChanges;  // gone from now on, though freed only at the sweep
  rt_.destroyQueue.push_back(id_);
  rt_.frameMarks.shrunk = true;
}

Component& Node::attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  platform::ComponentAccess::setOwner(c, handle());
  platform::ComponentAccess::setHooks(c, &rt_);
  rt_.registry->nameFields(c);
  slots_.push_back({std::move(component), false, false});
  view_.push_back(&c);
  ++attaches;
  rt_.frameMarks.dirty = true;
  if (live_ && !destroyed_ && !rt_.building) {
    rt_.loadComponent(*this, c, true);
    if (live_ && !destroyed_) rt_.guarded(c, "activated", [&c] { c.activated(); });
  }
  return c;
}

}  // namespace engine
