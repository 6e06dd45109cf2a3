/*
 * Implements one object of the scene tree: its path, tag, active switch, pose, child lookup,
 * destruction and components. Parent and children are kept as ids and looked up through the
 * runtime on each use, with null checked. One flag decides whether the world or the local pose is
 * the stored one; the other is computed from it on demand.
 */
#include <algorithm>

#include "engine/runtime/pose_math.h"
#include "engine/runtime/runtime_impl.h"

namespace engine {

std::string Node::path() const {
  std::string out = name_;
  for (Node* p = rt_.node(parent_); p; p = rt_.node(p->parent_)) out = p->name_ + "/" + out;
  return out;
}

void Node::setTag(std::string_view tag) {
  if (tag == tag_) return;
  // The index is keyed by tag_, so the object must leave it under the old tag before the tag
  // changes.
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

// A body physics moves keeps its world pose, which the step gives; anything else keeps its
// local one, and its world pose is composed up the chain when asked.
physics::Pose Node::worldPose() const {
  if (dynamic_) return world_;
  const Node* p = rt_.node(parent_);
  return p ? posemath::compose(p->worldPose(), local_) : local_;
}

physics::Pose Node::localPose() const {
  if (!dynamic_) return local_;
  const Node* p = rt_.node(parent_);
  return p ? posemath::relative(p->worldPose(), world_) : world_;
}

void Node::setWorldPose(const physics::Pose& world) {
  if (dynamic_) {
    world_ = world;
    return;
  }
  const Node* p = rt_.node(parent_);
  setLocal(p ? posemath::relative(p->worldPose(), world) : world);
}

void Node::setLocal(const physics::Pose& local) {
  if (dynamic_) {
    const Node* p = rt_.node(parent_);
    world_ = p ? posemath::compose(p->worldPose(), local) : local;
  } else {
    local_ = local;
  }
}

void Node::setDynamic(bool on) {
  if (on == dynamic_) return;
  // Convert while dynamic_ still has its old value: worldPose and localPose choose their source by
  // it.
  if (on)
    world_ = worldPose();
  else
    local_ = localPose();
  dynamic_ = on;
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
    // Each part takes the first child of that name, with no way back: of two children A, only the
    // first is searched for A/B.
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
  // An empty path gives an empty handle, not this node.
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
  // Only the subtree's root is queued; the flags and bodies of all its nodes are dealt with above,
  // at once.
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
  rt_.frameMarks.dirty = true;
  if (live_ && !destroyed_ && !rt_.building) {
    rt_.loadComponent(*this, c, true);
    // load() may have switched the object off or destroyed it, so its state is tested again.
    if (live_ && !destroyed_) rt_.guarded(c, "activated", [&c] { c.activated(); });
  }
  return c;
}

}  // namespace engine
