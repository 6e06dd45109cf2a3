/*
 * Keeps the component types under two keys: byName_ owns each description and byType_ points at
 * it. add fills both maps, and nameFields goes from a component's dynamic type to its description,
 * then walks the fields. A lookup that matches nothing gives null.
 */
#include "platform/registry.h"

namespace platform {

const FieldDesc* ComponentType::field(std::string_view n) const {
  for (const FieldDesc& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const OpDesc* ComponentType::op(std::string_view n) const {
  for (const OpDesc& o : ops)
    if (o.name == n) return &o;
  return nullptr;
}

Registry& Registry::global() {
  static Registry r;
  return r;
}

void Registry::add(ComponentType type) {
  auto owned = std::make_unique<ComponentType>(std::move(type));
  const ComponentType* p = owned.get();
  // If one class is registered as "p" and then "q", its byType_ entry points at "q", so replacing
  // "p" leaves that entry alone.
  if (auto old = byName_.find(p->name); old != byName_.end()) {
    // A class registered under this name before, and under no other, is no longer registered.
    if (auto t = byType_.find(old->second->type); t != byType_.end() && t->second == old->second.get())
      byType_.erase(t);
    replaced_.push_back(std::move(old->second));
  }
  byType_[p->type] = p;
  // Moving the owner does not move the object, so the pointer just stored in byType_ stays good.
  byName_[p->name] = std::move(owned);
}

const ComponentType* Registry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* Registry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

namespace {
// References inside records too: an unset one is the likeliest to fault.
void nameIn(const std::vector<FieldDesc>& fields, void* base) {
  for (const FieldDesc& f : fields) {
    if (f.nameRef) f.nameRef(f.address(base), f.name);
    if (f.kind == FieldKind::Record && f.record) nameIn(f.record->fields, f.address(base));
  }
}
}  // namespace

void Registry::nameFields(Component& c) const {
  const ComponentType* t = find(std::type_index(typeid(c)));
  if (!t) return;
  ComponentAccess::setClassName(c, t->name);
  // The address functions cast this void* back to Component*, so it has to be made from one.
  nameIn(t->fields, static_cast<void*>(&c));
}

std::vector<std::string> Registry::names() const {
  std::vector<std::string> out;
  for (const auto& [n, t] : byName_) out.push_back(n);
  return out;
}

}  // namespace platform
