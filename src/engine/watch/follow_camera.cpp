/*
 * Lends the leader camera's rig to a chosen racer by switching the scene's follower off and moving
 * the rig from here. While following, frame() feeds the rig's position and the kept velocity
 * through the glide step and stores both results. Handing back writes that velocity into the
 * follower before switching it on. The follower is looked up anew on each use, and the rig and
 * racer are held as handles resolved each frame, so their disappearance is noticed.
 */
#include "engine/watch/follow_camera.h"

#include <typeindex>

namespace engine::watch {

namespace {
constexpr float kDefaultSmoothTime = 0.3f;  // seconds, for a follower that has no smoothing time
}  // namespace

platform::Component* FollowCamera::follower() const {
  return options_.followerClass.empty() ? nullptr : runtime_.findComponent(options_.followerClass);
}

// A registered field of the follower, or null when it has none of that kind.
void* FollowCamera::field(platform::Component& c, const char* name, platform::FieldKind kind) const {
  // Looked up by the component's dynamic type. The kind must match because callers cast the
  // untyped address straight to Vec3 or float.
  const platform::ComponentType* type = runtime_.registry().find(std::type_index(typeid(c)));
  const platform::FieldDesc* f = type ? type->field(name) : nullptr;
  return f && f->kind == kind ? f->address(&c) : nullptr;
}

bool FollowCamera::available() const { return options_.glide && follower() != nullptr; }

bool FollowCamera::follow(platform::Object racer) {
  platform::Component* f = follower();
  if (!options_.glide || !f || !runtime_.resolve(racer.id())) return false;
  // Taken over only when following starts; a change from one racer to another keeps the velocity
  // of the glide under way.
  if (!following_)
    if (const void* v = field(*f, "velocity", platform::FieldKind::Vec3))
      velocity_ = *static_cast<const platform::Vec3*>(v);
  f->setFrameEnabled(false);
  rig_ = f->object();
  target_ = racer;
  following_ = true;
  return true;
}

void FollowCamera::leader() {
  if (!following_) return;
  // Cleared before the follower is looked for, so following ends even when there is none left to
  // switch on.
  following_ = false;
  target_ = {};
  platform::Component* f = follower();
  if (!f) return;
  if (void* v = field(*f, "velocity", platform::FieldKind::Vec3)) *static_cast<platform::Vec3*>(v) = velocity_;
  f->setFrameEnabled(true);
}

void FollowCamera::frame() {
  if (!following_) return;
  platform::SceneObject* racer = runtime_.resolve(target_.id());
  platform::SceneObject* rig = runtime_.resolve(rig_.id());
  platform::Component* f = follower();
  if (!racer || racer->destroyed() || !rig || !f) {  // the racer left the race: back to the leader
    leader();
    return;
  }
  const void* smooth = field(*f, "smoothTime", platform::FieldKind::Float);
  const Glide g = options_.glide(rig->position(), racer->position(), velocity_,
                                 smooth ? *static_cast<const float*>(smooth) : kDefaultSmoothTime,
                                 runtime_.deltaTime());
  velocity_ = g.velocity;
  rig->setPosition(g.position);
}

// Only forgets the state: the follower is not switched back on here, unlike in leader().
void FollowCamera::sceneLoaded() {
  following_ = false;
  target_ = rig_ = {};
  velocity_ = {};
}

}  // namespace engine::watch
