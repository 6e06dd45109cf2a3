// Scene files: a tree of objects with their components and field values, read against the
// component registry and nothing else. Values are checked and written into freshly created
// components; references are collected by path and resolved once the whole tree is known, so
// they may point forward. Every problem names the file, the object's path and the field.

#include "engine/scene/scene_loader.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>

#include "engine/physics/physics_part.h"
#include "engine/physics/euler.h"
#include "engine/ui/layout_field.h"

namespace engine::scene {

namespace {

using nlohmann::json;
using platform::FieldDesc;
using platform::FieldKind;

constexpr int kMaxDepth = 64;  // of objects in objects; keeps the reader's stack bounded

std::string inQuotes(std::string_view s) {
  std::string out;  // appended, not "'" + s: g++ 12 warns falsely (-Wrestrict) on that form at -O3
  out.reserve(s.size() + 2);
  out += '\'';
  out += s;
  out += '\'';
  return out;
}

// Each text completes "expected ..." or "must be ...", so it has no capital or full stop. With no
// default case, a compiler can warn when a new FieldKind is not handled here.
const char* kindText(FieldKind k) {
  switch (k) {
    case FieldKind::Int: return "an integer";
    case FieldKind::Float: return "a number";
    case FieldKind::Bool: return "true or false";
    case FieldKind::String: return "a string";
    case FieldKind::Vec3: return "an array of 3 numbers";
    case FieldKind::Colour: return "a colour: [r, g, b], [r, g, b, a] (0..1) or \"#rrggbb\" / \"#rrggbbaa\"";
    case FieldKind::Object: return "an object path or null";
    case FieldKind::Component: return "an object path, {\"object\": path, \"component\": class} or null";
    case FieldKind::StringList: return "an array of strings";
    case FieldKind::ComponentList: return "an array of component references";
    case FieldKind::Record: return "an object of record fields";
    case FieldKind::Choice: return "one of the choice names";
    case FieldKind::Calls: return "an array of calls {\"target\", \"component\", \"operation\", \"argument\"}";
  }
  return "a value";
}

// A JSON number that fits a float; converting a larger double would be undefined.
bool readFloat(const json& v, float& out) {
  if (!v.is_number()) return false;
  const double d = v.get<double>();
  // 1e39 is a finite double but lies beyond the largest float, about 3.4e38, so it is refused
  // rather than converted.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
  out = static_cast<float>(d);
  return true;
}

// Reads into a local array first, so a bad third number leaves out, and with it the component's
// default, unchanged.
bool readVec3(const json& v, platform::Vec3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  float c[3];
  for (std::size_t i = 0; i < 3; ++i)
    if (!readFloat(v[i], c[i])) return false;
  out = {c[0], c[1], c[2]};
  return true;
}

// Gives 0 to 15, 'b' and 'B' both 11, or -1 for a character that is no hex digit.
int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

bool readColour(const json& v, platform::Colour& out) {
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    // Seven or nine characters leave an even count of digits after '#', so reading s[i + 1] below
    // stays inside the string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    // Each pair of digits fills one channel: "#ff8000" gives 255, 128 and 0, stored as 1, about
    // 0.502 and 0. With six digits ch[3] keeps its 1, so the colour is opaque.
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {ch[0], ch[1], ch[2], ch[3]};
    return true;
  }
  if (!v.is_array() || (v.size() != 3 && v.size() != 4)) return false;
  float ch[4] = {1, 1, 1, 1};
  for (std::size_t i = 0; i < v.size(); ++i) {
    // Array channels are fractions, so [255, 0, 0] is refused; 0 and 1 themselves are allowed.
    if (!readFloat(v[i], ch[i]) || !(ch[i] >= 0 && ch[i] <= 1)) return false;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

// Reads one file in two phases. object() walks the tree, fills out_, types_ and paths_, and puts
// references in pending_; resolve() then turns these into out_.refs. An instance serves one run,
// as run() moves out_ away at its end.
class Stager {
 public:
  Stager(const std::string& file, const platform::Registry& registry, SceneErrors& errors)
      : file_(file), registry_(registry), errors_(errors) {}

  StagedScene run(std::string_view text);

 private:
  // Object and CallTarget both end as a reference to an object; CallTarget also requires a
  // component of the named class on it. Component ends as a reference to one component.
  enum class RefKind { Object, Component, CallTarget };
  struct Pending {
    RefKind kind;
    std::string objectPath;  // of the object that holds the field
    std::string field;
    const FieldDesc* desc = nullptr;
    // Address inside a component or its lists. It must hold until the references are bound in
    // build(), so nothing may resize a list once its elements are pending.
    void* member = nullptr;
    std::string targetPath;
    std::string targetClass;  // Component with a class, or CallTarget
  };
  struct Where {
    std::string object;
    std::string field;
  };

  // Records the problem and returns, so one pass can report many. The last member marks the kind:
  // false for an error, which keeps loadNow() from loading the scene.
  void error(const Where& w, std::string message) {
    errors_.push_back({file_, w.object, w.field, std::move(message), false});
  }
  void warning(const Where& w, std::string message) {
    errors_.push_back({file_, w.object, w.field, std::move(message), true});
  }

  bool onlyKeys(const json& obj, const Where& w, std::initializer_list<std::string_view> allowed);
  void object(const json& j, int parent, const std::string& parentPath, const std::string& label, int depth);
  std::shared_ptr<const Visual> visual(const json& v, const Where& w);
  void component(const json& c, int objectIndex, const Where& w);
  void fields(const std::vector<FieldDesc>& descs, void* base, const json& values, const Where& w,
              const std::string& className);
  void warnUnset(const FieldDesc& d, const Where& w);  // d is absent from the file
  void value(const FieldDesc& f, void* member, const json& v, const Where& w);
  void componentRef(const FieldDesc& f, void* member, const json& v, const Where& w);
  void calls(const FieldDesc& f, void* member, const json& v, const Where& w);
  void resolve();

  const std::string& file_;
  const platform::Registry& registry_;
  SceneErrors& errors_;
  StagedScene out_;
  // Runs parallel to out_.objects and each one's components: types_[i][j] is the class of
  // components[j]. Both sides must grow together, or resolve() would check the wrong class.
  std::vector<std::vector<const platform::ComponentType*>> types_;  // per object, per component
  // Full slash path to index in out_.objects. Where a path occurs twice, the first object keeps
  // it.
  std::map<std::string, int, std::less<>> paths_;
  std::vector<Pending> pending_;
};

// Reports each unknown key at its own place: under "visual", a key "colr" is named "visual.colr".
// Callers here go on after false, so the known keys are still checked.
bool Stager::onlyKeys(const json& obj, const Where& w, std::initializer_list<std::string_view> allowed) {
  bool ok = true;
  for (const auto& [key, v] : obj.items()) {
    bool known = false;
    for (std::string_view a : allowed) known = known || key == a;
    if (!known) {
      error({w.object, w.field.empty() ? key : w.field + "." + key}, "unknown key " + inQuotes(key));
      ok = false;
    }
  }
  return ok;
}

// A file that cannot be parsed or has no objects array gives an empty scene with the reason in
// errors_. The caller has to look there, since an empty objects array also gives an empty scene,
// without an error.
StagedScene Stager::run(std::string_view text) {
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::exception& e) {  // also a number too large for a double (out_of_range)
    error({}, std::string("not valid JSON: ") + e.what());
    return {};
  }
  if (!doc.is_object()) {
    error({}, "the file must hold a JSON object with an \"objects\" array");
    return {};
  }
  onlyKeys(doc, {}, {"objects"});
  if (!doc.contains("objects") || !doc["objects"].is_array()) {
    error({"", "objects"}, "must be an array of objects");
    return {};
  }
  const json& roots = doc["objects"];
  for (std::size_t i = 0; i < roots.size(); ++i) object(roots[i], -1, "", "objects[" + std::to_string(i) + "]", 1);
  resolve();
  // out_ is a member, so a plain return would try to copy it, and its component pointers cannot be
  // copied.
  return std::move(out_);
}

// Appends the object before it descends, so a parent's index is always below its children's, as
// build() relies on. A root A with child B, then a root C, become 0, 1 and 2.
void Stager::object(const json& j, int parent, const std::string& parentPath, const std::string& label, int depth) {
  // Names the object by position until its name is known, as in "Menu/children[2]".
  const std::string fallback = parentPath.empty() ? label : parentPath + "/" + label;
  // Levels 1 to 64 are read; an object at level 65 is reported and its subtree skipped.
  if (depth > kMaxDepth) {
    error({fallback, ""}, "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return;
  }
  if (!j.is_object()) {
    error({fallback, ""}, "an object must be a JSON object");
    return;
  }
  std::string name;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty()) {
    error({fallback, "name"}, "every object needs a non-empty string name");
    // The label stands in for the name, so the rest of the object and its children are still
    // checked.
    name = label;
  } else {
    name = j["name"].get<std::string>();
    if (name.find('/') != std::string::npos) error({fallback, "name"}, "a name may not contain '/'");
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  onlyKeys(j, {path, ""},
           {"name", "tag", "active", "position", "rotation", "visual", "layout", "portraitLayout", "physics",
            "components", "children"});

  // Taken before the append, so it is the index the new object gets. Components and children are
  // handed this number, not a reference.
  const int index = static_cast<int>(out_.objects.size());
  if (!paths_.emplace(path, index).second)
    warning({path, "name"}, "another object has the same path; references to it find the first");
  out_.objects.emplace_back();
  types_.emplace_back();
  // Valid only until out_.objects grows again, which the children below make it do. Nothing after
  // that loop may use o.
  StagedObject& o = out_.objects.back();
  o.name = name;
  o.parent = parent;

  if (j.contains("tag")) {
    if (j["tag"].is_string())
      o.tag = j["tag"].get<std::string>();
    else
      error({path, "tag"}, "must be a string");
  }
  if (j.contains("active")) {
    if (j["active"].is_boolean())
      o.active = j["active"].get<bool>();
    else
      error({path, "active"}, "must be true or false");
  }
  if (j.contains("position") && !readVec3(j["position"], o.local.position))
    error({path, "position"}, "must be an array of 3 numbers");
  if (j.contains("rotation")) {
    platform::Vec3 deg;
    if (readVec3(j["rotation"], deg))
      o.local.rotation = physics::fromEulerDegrees(deg);
    else
      error({path, "rotation"}, "must be an array of 3 numbers (degrees)");
  }
  if (j.contains("visual")) o.visual = visual(j["visual"], {path, "visual"});
  if (j.contains("layout")) o.layout = ui::parseLayout(j["layout"], file_, path, errors_);
  if (j.contains("portraitLayout"))
    o.portraitLayout = ui::parseLayout(j["portraitLayout"], file_, path, errors_, "portraitLayout");
  if (j.contains("physics")) {
    auto body = physics::parseBody(j["physics"], file_, path, errors_);
    out_.objects[static_cast<std::size_t>(index)].body = std::move(body);
  }
  if (j.contains("components")) {
    const json& cs = j["components"];
    if (!cs.is_array()) {
      error({path, "components"}, "must be an array");
    } else {
      for (std::size_t i = 0; i < cs.size(); ++i)
        component(cs[i], index, {path, "components[" + std::to_string(i) + "]"});
    }
  }
  if (j.contains("children")) {
    const json& ch = j["children"];
    if (!ch.is_array()) {
      error({path, "children"}, "must be an array");
    } else {
      for (std::size_t i = 0; i < ch.size(); ++i)
        object(ch[i], index, path, "children[" + std::to_string(i) + "]", depth + 1);
    }
  }
}

// Gives null only when v is no object. Otherwise a Visual comes back even with bad parts, which
// keep their defaults and are reported.
std::shared_ptr<const Visual> Stager::visual(const json& v, const Where& w) {
  if (!v.is_object()) {
    error(w, "must be an object");
    return nullptr;
  }
  auto out = std::make_shared<Visual>();
  onlyKeys(v, w, {"shape", "size", "colour", "texture", "stripes", "grain"});
  static constexpr std::pair<std::string_view, VisualShape> shapes[] = {
      {"box", VisualShape::Box},           {"sphere", VisualShape::Sphere}, {"capsule", VisualShape::Capsule},
      {"cylinder", VisualShape::Cylinder}, {"plane", VisualShape::Plane},   {"quad", VisualShape::Quad},
      {"none", VisualShape::None}};
  if (v.contains("shape")) {
    bool ok = false;
    if (v["shape"].is_string())
      for (const auto& [name, shape] : shapes)
        if (v["shape"].get<std::string>() == name) {
          out->shape = shape;
          ok = true;
        }
    if (!ok) error({w.object, w.field + ".shape"}, "must be one of box, sphere, capsule, cylinder, plane, quad, none");
  }
  if (v.contains("size")) {
    platform::Vec3 s;
    const json& size = v["size"];
    float uniform = 0;
    // A single number sets all three sides, 2 giving {2, 2, 2}, and must be above 0. The array
    // form also accepts 0, so one side can be flat.
    if (readFloat(size, uniform) && uniform > 0)
      out->size = {uniform, uniform, uniform};
    else if (readVec3(size, s) && s.x >= 0 && s.y >= 0 && s.z >= 0)
      out->size = s;
    else
      error({w.object, w.field + ".size"}, "must be a number > 0 or an array of 3 numbers >= 0");
  }
  if (v.contains("colour")) {
    out->hasColour = readColour(v["colour"], out->colour);
    if (!out->hasColour) error({w.object, w.field + ".colour"}, std::string("must be ") + kindText(FieldKind::Colour));
  }
  if (v.contains("grain")) {
    float g = 0;
    if (readFloat(v["grain"], g) && g >= 0 && g <= 1)
      out->grain = g;
    else
      error({w.object, w.field + ".grain"}, "must be a number from 0 to 1");
  }
  if (v.contains("texture")) {
    if (v["texture"].is_string())
      out->texture = v["texture"].get<std::string>();
    else
      error({w.object, w.field + ".texture"}, "must be a string");
  }
  if (v.contains("stripes")) {
    const json& s = v["stripes"];
    const Where sw{w.object, w.field + ".stripes"};
    if (!s.is_object()) {
      error(sw, "must be an object {\"direction\", \"colours\"}");
      return out;
    }
    onlyKeys(s, sw, {"direction", "colours"});
    if (!s.contains("direction") || !s["direction"].is_string() ||
        (s["direction"] != "horizontal" && s["direction"] != "vertical"))
      error({w.object, sw.field + ".direction"}, "must be \"horizontal\" or \"vertical\"");
    else
      out->stripes.vertical = s["direction"] == "vertical";
    if (!s.contains("colours") || !s["colours"].is_array() || s["colours"].empty()) {
      error({w.object, sw.field + ".colours"}, "must be a non-empty array of colours");
    } else {
      // Bad colours are reported by index and left out; the good ones keep their order.
      for (std::size_t i = 0; i < s["colours"].size(); ++i) {
        platform::Colour c;
        if (readColour(s["colours"][i], c))
          out->stripes.colours.push_back(c);
        else
          error({w.object, sw.field + ".colours[" + std::to_string(i) + "]"},
                std::string("must be ") + kindText(FieldKind::Colour));
      }
    }
  }
  return out;
}

// A component that cannot be created is reported and gets no place in the lists. One with bad
// fields is still added, so references to it can still be resolved.
void Stager::component(const json& c, int objectIndex, const Where& w) {
  if (!c.is_object()) {
    error(w, "a component must be a JSON object {\"class\", \"fields\"}");
    return;
  }
  onlyKeys(c, w, {"class", "fields"});
  if (!c.contains("class") || !c["class"].is_string()) {
    error({w.object, w.field + ".class"}, "must name a component class");
    return;
  }
  const std::string cls = c["class"].get<std::string>();
  const platform::ComponentType* type = registry_.find(cls);
  if (!type) {
    error({w.object, w.field + ".class"}, "unknown component class " + inQuotes(cls));
    return;
  }
  if (!type->create) {
    error({w.object, w.field + ".class"}, "component class " + inQuotes(cls) + " cannot be created from a scene");
    return;
  }
  std::unique_ptr<platform::Component> made = type->create();
  const json empty = json::object();
  // Without "fields" the empty object takes its place, so fields() still runs and warns about each
  // reference left unset.
  const json& values = c.contains("fields") ? c["fields"] : empty;
  if (!values.is_object()) {
    error({w.object, w.field + ".fields"}, "must be an object of field values");
  } else {
    // Writes straight into the new component. It lives on the heap, so the addresses collected
    // here stay good when its pointer moves into the list and later onto its object.
    fields(type->fields, made.get(), values, {w.object, w.field + ".fields"}, cls);
  }
  auto& o = out_.objects[static_cast<std::size_t>(objectIndex)];
  o.components.push_back(std::move(made));
  types_[static_cast<std::size_t>(objectIndex)].push_back(type);
}

// Goes through the file's keys first, then through the descriptions for what the file leaves out;
// a field left out keeps the component's own default. Records come through here too, with base at
// the record.
void Stager::fields(const std::vector<FieldDesc>& descs, void* base, const json& values, const Where& w,
                    const std::string& className) {
  for (const auto& [key, v] : values.items()) {
    const FieldDesc* f = nullptr;
    for (const FieldDesc& d : descs)
      if (d.name == key) f = &d;
    if (!f) {
      error({w.object, w.field + "." + key}, inQuotes(className) + " has no field " + inQuotes(key));
      continue;
    }
    value(*f, f->address(base), v, {w.object, w.field + "." + key});
  }
  for (const FieldDesc& d : descs)
    if (!values.contains(d.name)) warnUnset(d, {w.object, w.field + "." + d.name});
}

// Looks into records as well: for a missing record "goal" with a reference "door", the warning's
// field ends in "goal.door". Other kinds stay silent, since their defaults stand.
void Stager::warnUnset(const FieldDesc& d, const Where& w) {
  if (d.kind == FieldKind::Object || d.kind == FieldKind::Component) warning(w, "reference is unset");
  if (d.kind == FieldKind::Record && d.record)
    for (const FieldDesc& inner : d.record->fields) warnUnset(inner, {w.object, w.field + "." + inner.name});
}

// member must point to the type that f.kind stands for, as each case casts the bare pointer
// without a check.
void Stager::value(const FieldDesc& f, void* member, const json& v, const Where& w) {
  if (f.nameRef) f.nameRef(member, f.name);  // also reaches references inside records
  auto wrong = [&] { error(w, std::string("expected ") + kindText(f.kind)); };
  switch (f.kind) {
    case FieldKind::Int: {
      constexpr auto lo = std::numeric_limits<std::int32_t>::min();
      constexpr auto hi = std::numeric_limits<std::int32_t>::max();
      // The parser stores numbers without a minus sign as unsigned, so they are compared with the
      // upper bound alone: 2147483647 fits, 2147483648 is refused.
      if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) return error(w, "integer out of the 32-bit range");
        *static_cast<std::int32_t*>(member) = static_cast<std::int32_t>(v.get<std::uint64_t>());
      } else if (v.is_number_integer()) {
        const std::int64_t x = v.get<std::int64_t>();
        if (x < lo || x > hi) return error(w, "integer out of the 32-bit range");
        *static_cast<std::int32_t*>(member) = static_cast<std::int32_t>(x);
      } else {
        wrong();
      }
      return;
    }
    case FieldKind::Float:
      // Takes whole numbers as well: 3 becomes 3.0.
      if (!readFloat(v, *static_cast<float*>(member))) return wrong();
      return;
    case FieldKind::Bool:
      if (!v.is_boolean()) return wrong();
      *static_cast<bool*>(member) = v.get<bool>();
      return;
    case FieldKind::String:
      if (!v.is_string()) return wrong();
      *static_cast<std::string*>(member) = v.get<std::string>();
      return;
    case FieldKind::Vec3:
      if (!readVec3(v, *static_cast<platform::Vec3*>(member))) wrong();
      return;
    case FieldKind::Colour:
      if (!readColour(v, *static_cast<platform::Colour*>(member))) wrong();
      return;
    case FieldKind::StringList: {
      if (!v.is_array()) return wrong();
      // Built aside and moved in at the end, so one entry of the wrong type leaves the member's
      // list unchanged.
      std::vector<std::string> list;
      for (const json& e : v) {
        if (!e.is_string()) return wrong();
        list.push_back(e.get<std::string>());
      }
      *static_cast<std::vector<std::string>*>(member) = std::move(list);
      return;
    }
    case FieldKind::Object:
      // An explicit null counts like a missing field: a warning, so the scene can still load.
      if (v.is_null()) return warning(w, "reference is unset");
      if (!v.is_string()) return wrong();
      pending_.push_back({RefKind::Object, w.object, w.field, &f, member, v.get<std::string>(), ""});
      return;
    case FieldKind::Component: componentRef(f, member, v, w); return;
    case FieldKind::ComponentList:
      if (!v.is_array()) return wrong();
      // Sized once, before any element address is taken: a later resize could move the elements
      // away from the pending pointers.
      f.resize(member, v.size());
      for (std::size_t i = 0; i < v.size(); ++i)
        componentRef(f, f.element(member, i), v[i], {w.object, w.field + "[" + std::to_string(i) + "]"});
      return;
    case FieldKind::Record:
      if (!v.is_object() || !f.record) return wrong();
      fields(f.record->fields, member, v, w, f.record->name);
      return;
    case FieldKind::Choice: {
      // Stored as the position in f.choices: with choices low and high, "high" is stored as 1. The
      // match is exact, so "High" is an error.
      if (v.is_string())
        for (std::size_t i = 0; i < f.choices.size(); ++i)
          if (f.choices[i] == v.get<std::string>()) {
            *static_cast<int*>(member) = static_cast<int>(i);
            return;
          }
      std::string names;
      for (const std::string& c : f.choices) names += (names.empty() ? "" : ", ") + c;
      error(w, "expected one of: " + names);
      return;
    }
    case FieldKind::Calls: calls(f, member, v, w); return;
  }
}

// A bare path takes the first component there that fits the field; the object form also names the
// class. Both only queue the reference, as the target may not be read yet.
void Stager::componentRef(const FieldDesc& f, void* member, const json& v, const Where& w) {
  if (v.is_null()) return warning(w, "reference is unset");
  if (v.is_string()) {
    pending_.push_back({RefKind::Component, w.object, w.field, &f, member, v.get<std::string>(), ""});
    return;
  }
  // The size test refuses extra keys, so the form holds exactly "object" and "component".
  if (v.is_object() && v.contains("object") && v["object"].is_string() && v.contains("component") &&
      v["component"].is_string() && v.size() == 2) {
    pending_.push_back({RefKind::Component, w.object, w.field, &f, member, v["object"].get<std::string>(),
                        v["component"].get<std::string>()});
    return;
  }
  error(w, std::string("expected ") + kindText(FieldKind::Component));
}

// Checks the class, the operation and its argument here against the registry; whether the target
// carries that class can only be told in resolve().
void Stager::calls(const FieldDesc& f, void* member, const json& v, const Where& w) {
  if (!v.is_array()) return error(w, std::string("expected ") + kindText(f.kind));
  auto& list = *static_cast<std::vector<platform::BoundCall>*>(member);
  list.assign(v.size(), {});  // sized once: pending targets point into it
  for (std::size_t i = 0; i < v.size(); ++i) {
    const json& c = v[i];
    const Where cw{w.object, w.field + "[" + std::to_string(i) + "]"};
    if (!c.is_object()) {
      error(cw, "a call must be an object {\"target\", \"component\", \"operation\", \"argument\"}");
      continue;
    }
    onlyKeys(c, cw, {"target", "component", "operation", "argument"});
    platform::BoundCall& call = list[i];
    for (const char* key : {"component", "operation"})
      if (!c.contains(key) || !c[key].is_string()) error({cw.object, cw.field + "." + key}, "must be a string");
    if (c.contains("argument")) {
      if (c["argument"].is_string()) {
        call.argument = c["argument"].get<std::string>();
        call.hasArgument = true;
      } else {
        error({cw.object, cw.field + ".argument"}, "must be a string");
      }
    }
    // Without both names there is no operation to look up, so the rest of the call is passed over.
    if (!c.contains("component") || !c["component"].is_string() || !c.contains("operation") ||
        !c["operation"].is_string())
      continue;
    call.component = c["component"].get<std::string>();
    call.operation = c["operation"].get<std::string>();
    const platform::ComponentType* type = registry_.find(call.component);
    if (!type) {
      error({cw.object, cw.field + ".component"}, "unknown component class " + inQuotes(call.component));
    } else if (const platform::OpDesc* op = type->op(call.operation); !op) {
      error({cw.object, cw.field + ".operation"},
            inQuotes(call.component) + " has no operation " + inQuotes(call.operation));
    } else if (op->takesArgument && !call.hasArgument) {
      error({cw.object, cw.field + ".argument"}, inQuotes(call.operation) + " needs a string argument");
    } else if (!op->takesArgument && call.hasArgument) {
      error({cw.object, cw.field + ".argument"}, inQuotes(call.operation) + " takes no argument");
    }
    if (!c.contains("target") || c["target"].is_null()) {
      warning({cw.object, cw.field + ".target"}, "reference is unset");
    } else if (!c["target"].is_string()) {
      error({cw.object, cw.field + ".target"}, "must be an object path or null");
    } else {
      call.target.setFieldName("calls");
      call.targetPath = c["target"].get<std::string>();
      // The null desc is allowed because resolve() reads desc only for Component references. The
      // class goes along so that resolve() can look for it on the target.
      pending_.push_back({RefKind::CallTarget, cw.object, cw.field + ".target", nullptr, &call.target,
                          c["target"].get<std::string>(), call.component});
    }
  }
}

// Turns each pending path into indexes, since handles exist only once build() has made the
// objects. A path that cannot be resolved is reported and the rest go on.
void Stager::resolve() {
  for (const Pending& p : pending_) {
    const Where w{p.objectPath, p.field};
    auto it = paths_.find(p.targetPath);
    if (it == paths_.end()) {
      error(w, "no object at path " + inQuotes(p.targetPath));
      continue;
    }
    const int idx = it->second;
    const auto& types = types_[static_cast<std::size_t>(idx)];
    const auto& comps = out_.objects[static_cast<std::size_t>(idx)].components;
    if (p.kind == RefKind::Object || p.kind == RefKind::CallTarget) {
      if (p.kind == RefKind::CallTarget) {
        bool has = false;
        for (const auto* t : types) has = has || t->name == p.targetClass;
        if (!has) error(w, "object " + inQuotes(p.targetPath) + " has no component " + inQuotes(p.targetClass));
      }
      // The -1 tells build() to bind the object itself, and it then leaves the null field
      // description alone.
      out_.refs.push_back({nullptr, p.member, idx, -1});
      continue;
    }
    int found = -1;
    // With components Image and Button and a field that holds a Button, j = 0 does not bind and j
    // = 1 does, so found is 1.
    for (std::size_t j = 0; j < comps.size() && found < 0; ++j) {
      if (!p.targetClass.empty() && types[j]->name != p.targetClass) continue;
      // Binds with an empty Object to learn whether the component's type fits; build() binds again
      // with the real one. When a class is named, only its first component is tried.
      if (p.desc->bindComponent(p.member, platform::Object{}, comps[j].get()))
        found = static_cast<int>(j);
      else if (!p.targetClass.empty())
        break;
    }
    if (found < 0) {
      error(w, p.targetClass.empty()
                   ? "object " + inQuotes(p.targetPath) + " has no component of the type this field holds"
                   : "object " + inQuotes(p.targetPath) + " has no component " + inQuotes(p.targetClass) +
                         " of the type this field holds");
      continue;
    }
    out_.refs.push_back({p.desc, p.member, idx, found});
  }
}

}  // namespace

// Warnings do not count, so a list with nothing but unset references gives false, as does an empty
// one.
bool hasErrors(const SceneErrors& errors) {
  for (const SceneError& e : errors)
    if (!e.warning) return true;
  return false;
}

// Adds to errors without clearing it and may return a partial scene, so hasErrors() has to be
// asked before the scene is built. The refs point into components the returned scene owns, so
// these must live until the refs are bound.
StagedScene stageScene(std::string_view text, const std::string& file, const platform::Registry& registry,
                       SceneErrors& errors) {
  return Stager(file, registry, errors).run(text);
}

}  // namespace engine::scene
