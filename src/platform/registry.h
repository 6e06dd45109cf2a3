#pragma once

// Component types register their class name, fields and bindable operations once; the scene
// loader uses this table and nothing else. Fields are described by an address function from
// the component (or record) to the member, so tables of fields (one per racer code) need no
// pasted members.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"

namespace platform {

enum class FieldKind {
  Int,            // std::int32_t
  Float,          // float
  Bool,           // bool
  String,         // std::string
  Vec3,           // Vec3
  Colour,         // Colour
  Object,         // ObjectRef
  Component,      // ComponentRef<T>
  StringList,     // std::vector<std::string>
  ComponentList,  // std::vector<ComponentRef<T>>
  Record,         // a plain struct described by a RecordType
  Choice,         // an enum with int storage, named by `choices` in value order
  Calls,          // std::vector<BoundCall>, for controls and timers
};

struct RecordType;

struct FieldDesc {
  std::string name;
  FieldKind kind = FieldKind::Int;
  // base is the Component* (for component fields) or the record's address (for record fields).
  std::function<void*(void*)> address;
  // Component and ComponentList: binds member (or a list element) to target; false when the
  // target has the wrong type.
  std::function<bool(void* member, Object owner, Component* target)> bindComponent;
  std::type_index componentType = typeid(void);             // Component, ComponentList
  std::function<void(void* list, std::size_t n)> resize;    // ComponentList
  std::function<void*(void* list, std::size_t i)> element;  // ComponentList
  const RecordType* record = nullptr;                       // Record
  std::vector<std::string> choices;                         // Choice
  // Object and Component: gives the reference its field name for scene-fault messages.
  std::function<void(void* member, std::string_view name)> nameRef;
};

struct RecordType {
  std::string name;
  std::vector<FieldDesc> fields;
};

// One call bound to a control or a timer: operation `operation` of the first component of
// class `component` on `target`, with an optional string argument.
struct BoundCall {
  ObjectRef target;
  // The target's path as the scene file gives it: when the object bound at load is gone by
  // press time (a copy that destroyed itself), the press looks for a live object there.
  std::string targetPath;
  std::string component;
  std::string operation;
  std::string argument;
  bool hasArgument = false;
};

struct OpDesc {
  std::string name;
  bool takesArgument = false;
  std::function<void(Component&, const std::string&)> call;
};

struct ComponentType {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldDesc> fields;
  std::vector<OpDesc> ops;

  const FieldDesc* field(std::string_view n) const;
  const OpDesc* op(std::string_view n) const;
};

class Registry {
 public:
  static Registry& global();

  // A second registration of a name replaces the first; the first stays allocated, since the
  // field names of components made from it point into it.
  void add(ComponentType type);
  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index type) const;
  // Gives every ObjectRef / ComponentRef field of c its field name, and c its class name.
  void nameFields(Component& c) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
  std::vector<std::unique_ptr<ComponentType>> replaced_;
};

namespace detail {
template <class T>
struct IsComponentRef : std::false_type {};
template <class T>
struct IsComponentRef<ComponentRef<T>> : std::true_type {
  using Target = T;
};
template <class T>
struct IsComponentList : std::false_type {};
template <class T>
struct IsComponentList<std::vector<ComponentRef<T>>> : std::true_type {
  using Target = T;
};

template <class M>
FieldKind kindOf() {
  if constexpr (std::is_same_v<M, std::int32_t>)
    return FieldKind::Int;
  else if constexpr (std::is_same_v<M, float>)
    return FieldKind::Float;
  else if constexpr (std::is_same_v<M, bool>)
    return FieldKind::Bool;
  else if constexpr (std::is_same_v<M, std::string>)
    return FieldKind::String;
  else if constexpr (std::is_same_v<M, Vec3>)
    return FieldKind::Vec3;
  else if constexpr (std::is_same_v<M, Colour>)
    return FieldKind::Colour;
  else if constexpr (std::is_same_v<M, ObjectRef>)
    return FieldKind::Object;
  else if constexpr (IsComponentRef<M>::value)
    return FieldKind::Component;
  else if constexpr (std::is_same_v<M, std::vector<std::string>>)
    return FieldKind::StringList;
  else if constexpr (IsComponentList<M>::value)
    return FieldKind::ComponentList;
  else if constexpr (std::is_same_v<M, std::vector<BoundCall>>)
    return FieldKind::Calls;
  else
    static_assert(sizeof(M) == 0, "field type has no scene-file kind; use record() or choice()");
}

// Fills the kind-specific parts of a descriptor for a member of type M.
template <class M>
void describe(FieldDesc& d) {
  d.kind = kindOf<M>();
  if constexpr (std::is_same_v<M, ObjectRef> || IsComponentRef<M>::value)
    d.nameRef = [](void* m, std::string_view n) { static_cast<M*>(m)->setFieldName(n); };
  if constexpr (IsComponentRef<M>::value) {
    using T = typename IsComponentRef<M>::Target;
    d.componentType = typeid(T);
    d.bindComponent = [](void* m, Object owner, Component* target) {
      T* t = dynamic_cast<T*>(target);
      if (target && !t) return false;
      static_cast<M*>(m)->bind(owner, t);
      return true;
    };
  } else if constexpr (IsComponentList<M>::value) {
    using T = typename IsComponentList<M>::Target;
    d.componentType = typeid(T);
    // Every element faults under the list's name; elements added after naming stay unnamed.
    d.nameRef = [](void* m, std::string_view n) {
      for (ComponentRef<T>& e : *static_cast<M*>(m)) e.setFieldName(n);
    };
    d.resize = [](void* l, std::size_t n) { static_cast<M*>(l)->resize(n); };
    d.element = [](void* l, std::size_t i) -> void* { return &(*static_cast<M*>(l))[i]; };
    d.bindComponent = [](void* m, Object owner, Component* target) {
      T* t = dynamic_cast<T*>(target);
      if (target && !t) return false;
      static_cast<ComponentRef<T>*>(m)->bind(owner, t);
      return true;
    };
  }
}
}  // namespace detail

// Describes the fields of a plain record type R (such as an ad placement set).
template <class R>
class RecordBuilder {
 public:
  explicit RecordBuilder(std::string name) { type_.name = std::move(name); }
  template <class M>
  RecordBuilder& field(std::string name, M R::*member) {
    FieldDesc d;
    d.name = std::move(name);
    d.address = [member](void* base) -> void* { return &(static_cast<R*>(base)->*member); };
    detail::describe<M>(d);
    type_.fields.push_back(std::move(d));
    return *this;
  }
  RecordType build() { return std::move(type_); }

 private:
  RecordType type_;
};

// Registers component class C:
//   Registrar<poradi>(reg, "poradi").field("a", &poradi::a).op("getts", &poradi::getts);
// The registration is added to the registry when the Registrar goes out of scope.
template <class C>
class Registrar {
 public:
  Registrar(Registry& reg, std::string name) : reg_(reg) {
    type_.name = std::move(name);
    type_.type = typeid(C);
    if constexpr (std::is_default_constructible_v<C> && !std::is_abstract_v<C>)
      type_.create = [] { return std::unique_ptr<Component>(std::make_unique<C>()); };
  }
  ~Registrar() { reg_.add(std::move(type_)); }
  Registrar(const Registrar&) = delete;
  Registrar& operator=(const Registrar&) = delete;

  template <class M, class B>
  Registrar& field(std::string name, M B::*member) {
    static_assert(std::is_base_of_v<B, C>);
    return fieldAt<M>(std::move(name), [member](C& c) -> M& { return c.*member; });
  }

  // A field reached through a function, for tables: fieldAt<ObjectRef>(code, [i](C& c) -> auto& { return c.bank[i]; })
  template <class M, class F>
  Registrar& fieldAt(std::string name, F at) {
    FieldDesc d;
    d.name = std::move(name);
    d.address = [at](void* base) -> void* { return &at(*static_cast<C*>(static_cast<Component*>(base))); };
    detail::describe<M>(d);
    type_.fields.push_back(std::move(d));
    return *this;
  }

  template <class M, class B>
  Registrar& record(std::string name, M B::*member, const RecordType& rt) {
    FieldDesc d;
    d.name = std::move(name);
    d.kind = FieldKind::Record;
    d.record = &rt;
    d.address = [member](void* base) -> void* { return &(static_cast<C*>(static_cast<Component*>(base))->*member); };
    type_.fields.push_back(std::move(d));
    return *this;
  }

  // An enum field stored as int-sized values 0, 1, ... named by choices.
  template <class E, class B>
  Registrar& choice(std::string name, E B::*member, std::vector<std::string> choices) {
    static_assert(std::is_enum_v<E> && sizeof(E) == sizeof(int));
    FieldDesc d;
    d.name = std::move(name);
    d.kind = FieldKind::Choice;
    d.choices = std::move(choices);
    d.address = [member](void* base) -> void* { return &(static_cast<C*>(static_cast<Component*>(base))->*member); };
    type_.fields.push_back(std::move(d));
    return *this;
  }

  template <class B>
  Registrar& op(std::string name, void (B::*fn)()) {
    type_.ops.push_back(
        {std::move(name), false, [fn](Component& c, const std::string&) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  template <class B>
  Registrar& op(std::string name, void (B::*fn)(const std::string&)) {
    type_.ops.push_back(
        {std::move(name), true, [fn](Component& c, const std::string& arg) { (static_cast<C&>(c).*fn)(arg); }});
    return *this;
  }

 private:
  Registry& reg_;
  ComponentType type_;
};

}  // namespace platform
