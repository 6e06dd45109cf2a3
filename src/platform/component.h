#pragma once

#include <functional>
#include <string>

#include "platform/object.h"

namespace platform {

class Component;

// What a component needs from the engine that hosts it; implemented by engine/.
class ComponentHooks {
 public:
  virtual ~ComponentHooks() = default;
  virtual void frameSwitchChanged(Component& c) = 0;
  // Runs op after delay seconds of scaled time, then every period seconds (period <= 0: once).
  // Stops when the component's object is destroyed.
  virtual void repeat(Component& c, float delay, float period, std::function<void()> op) = 0;
};

// Base of every component. The engine creates it with its scene (or on attach) and calls its
// steps on the main thread; a step that meets a SceneFault ends there.
class Component {
 public:
  virtual ~Component() = default;

  virtual void load() {}        // once in its life, when its object is first active
  virtual void sceneStart() {}  // once, before its first per-frame step
  // Every frame while enabled and active. The default tells the engine the component has no
  // per-frame step, and the engine stops calling it; an override does not call it.
  virtual void frame() { endFrameSteps(); }
  virtual void triggerEnter(Object entrant) { (void)entrant; }  // a collider entered this object's trigger
  virtual void activated() {}                                   // object became active in the hierarchy
  virtual void deactivated() {}                                 // object stopped being active in the hierarchy
  virtual void destruction() {}                                 // object leaves the scene

  Object object() const { return owner_; }
  SceneObject& self() const { return *owner_; }

  // The per-component switch for the per-frame step (on when created).
  bool frameEnabled() const { return frameEnabled_; }
  void setFrameEnabled(bool on) {
    if (on == frameEnabled_) return;
    frameEnabled_ = on;
    if (hooks_) hooks_->frameSwitchChanged(*this);
  }

  // Calls op after delay, then at period, in scaled seconds, while the object exists. A delay
  // of 0 is due at the next frame's repeat step, even at time scale 0. While the object is
  // inactive the call waits: a one-time call runs once it is active again, a repeating one
  // goes on at its period from about then, without catching up.
  void repeat(float delay, float period, std::function<void()> op) {
    if (hooks_) hooks_->repeat(*this, delay, period, std::move(op));
  }

  // The registered class name ("poradi", "AdapterAdMob"); empty for unregistered types.
  const std::string& className() const { return className_; }

 protected:
  // Ends the per-frame step for good, from within it: a step whose work is over says so, and
  // the engine calls it no more, whatever becomes of its object or of its switch. A walk of the
  // frame list costs every step on it, doing nothing or not.
  void endFrameSteps() { frameless_ = true; }

 private:
  friend struct ComponentAccess;
  Object owner_;
  ComponentHooks* hooks_ = nullptr;
  bool frameEnabled_ = true;
  bool frameless_ = false;  // no per-frame step (its frame() is the default one, or it ended)
  std::string className_;
};

// Engine-side access to a component's bookkeeping.
struct ComponentAccess {
  static void setOwner(Component& c, Object o) { c.owner_ = o; }
  static void setHooks(Component& c, ComponentHooks* h) { c.hooks_ = h; }
  static ComponentHooks* hooks(const Component& c) { return c.hooks_; }
  static void setClassName(Component& c, std::string n) { c.className_ = std::move(n); }
  static bool frameless(const Component& c) { return c.frameless_; }
};

}  // namespace platform
