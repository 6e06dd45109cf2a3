#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/scene_fault.h"

namespace platform {

class Component;
class SceneObject;

// Slot index plus generation: a handle to an object that was destroyed no longer resolves.
struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  // 0 = no object
  friend bool operator==(ObjectId, ObjectId) = default;
};

// Where a host keeps its objects, so that a handle resolves without a call: slot i holds the
// object whose id has index i and generation generations[i], or null. Main thread only.
struct ObjectTable {
  SceneObject* const* objects = nullptr;
  const std::uint32_t* generations = nullptr;
  std::uint32_t size = 0;  // 0: the host publishes none, handles ask it
};

namespace detail {
// The installed host's table. A plain pointer, not an atomic: handles resolve on the main
// thread only, and a loop over handles keeps it in a register.
inline const ObjectTable* installedObjects = nullptr;
SceneObject* resolveByHost(ObjectId id);
}  // namespace detail

// A handle to a scene object. Copy it freely; it reads absent once its object is destroyed.
class Object {
 public:
  Object() = default;
  explicit Object(ObjectId id) : id_(id) {}

  SceneObject* get() const;  // nullptr when unset or destroyed
  explicit operator bool() const { return get() != nullptr; }
  SceneObject& operator*() const { return deref(); }
  SceneObject* operator->() const { return &deref(); }
  ObjectId id() const { return id_; }
  friend bool operator==(Object a, Object b) { return a.id_ == b.id_; }

 private:
  SceneObject& deref() const;  // throws SceneFault when absent
  ObjectId id_;
};

inline SceneObject* Object::get() const {
  if (id_.generation == 0) return nullptr;
  const ObjectTable* t = detail::installedObjects;
  if (!t || t->size == 0) return detail::resolveByHost(id_);
  return id_.index < t->size && t->generations[id_.index] == id_.generation ? t->objects[id_.index] : nullptr;
}

// An object of the running scene. Owned by the engine; game code holds Object handles.
class SceneObject {
 public:
  virtual ~SceneObject() = default;

  virtual Object handle() const = 0;
  virtual const std::string& name() const = 0;
  virtual std::string path() const = 0;  // slash path from the scene root, e.g. "poradi/check/start"
  virtual const std::string& tag() const = 0;
  virtual void setTag(std::string_view tag) = 0;

  bool activeSelf() const { return activeSelf_; }
  virtual bool activeInHierarchy() const = 0;
  // Writing the current value does nothing (here, without a call: displays rewrite their flags
  // every frame); a real change runs enable/disable handling on this object and its active
  // descendants.
  void setActive(bool on) {
    if (on == activeSelf_) return;
    changeActive(on);
  }

  virtual Vec3 position() const = 0;         // world position
  virtual void setPosition(Vec3 world) = 0;  // moves the physics body too, if any

  virtual Object parent() const = 0;
  // Descendant by slash path ("check/finish"), active or not; absent if none.
  virtual Object descendant(std::string_view path) const = 0;

  // Marks the object; it leaves the scene at the end of the frame and the physics world at once.
  virtual void destroy() = 0;
  virtual bool destroyed() const = 0;
  virtual void keepAcrossLoads() = 0;

  virtual std::span<Component* const> components() const = 0;
  // Attaching to an active object runs the component's load step at once; its scene-start step
  // runs before its first per-frame step.
  virtual Component& attach(std::unique_ptr<Component> component) = 0;

  template <class T>
  T* find() const {
    for (Component* c : components())
      if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T, class... Args>
  T& add(Args&&... args) {
    return static_cast<T&>(attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }

 protected:
  virtual void changeActive(bool on) = 0;  // on differs from the flag
  bool activeSelf_ = true;                 // the object's own active flag, kept by the engine
};

// A scene-set reference field. Using it while unset or after its object is gone is a scene
// fault that names the field. The engine gives it its field name when the component is created.
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(Object o) : object_(o) {}  // NOLINT: assigning a handle keeps the field name
  ObjectRef(const ObjectRef&) = default;
  ObjectRef& operator=(Object o) {
    object_ = o;
    return *this;
  }
  ObjectRef& operator=(const ObjectRef&) = default;

  SceneObject* get() const { return object_.get(); }
  explicit operator bool() const { return get() != nullptr; }
  SceneObject& operator*() const { return deref(); }
  SceneObject* operator->() const { return &deref(); }
  Object object() const { return object_; }

  std::string_view fieldName() const { return field_; }
  void setFieldName(std::string_view name) { field_ = name; }

 private:
  SceneObject& deref() const {
    if (SceneObject* o = get()) return *o;
    throw SceneFault(std::string(field_));
  }
  Object object_;
  std::string_view field_;  // points into the component registry, which outlives every scene
};

// A scene-set reference to a component of type T on some object; absent once that object is gone.
template <class T>
class ComponentRef {
 public:
  ComponentRef() = default;
  void bind(Object owner, T* component) {
    owner_ = owner;
    component_ = component;
  }

  T* get() const { return (component_ && owner_) ? component_ : nullptr; }
  explicit operator bool() const { return get() != nullptr; }
  T& operator*() const { return deref(); }
  T* operator->() const { return &deref(); }
  Object owner() const { return owner_; }

  std::string_view fieldName() const { return field_; }
  void setFieldName(std::string_view name) { field_ = name; }

 private:
  T& deref() const {
    if (T* c = get()) return *c;
    throw SceneFault(std::string(field_));
  }
  Object owner_;
  T* component_ = nullptr;
  std::string_view field_;
};

}  // namespace platform
