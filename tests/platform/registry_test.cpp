/*
 * Checks that a registry can describe a component class at run time: find fields by name, work out
 * their addresses, name the references inside an object and run its methods from strings. Four
 * tests start from a fresh registry holding Probe, and two register small classes of their own.
 * Registration has to come first, because nameFields stamps an object's references with the
 * registered names. A SceneFault later reports that name when an unset reference is used.
 */
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::ComponentRef;
using platform::FieldKind;
using platform::ObjectRef;

struct Slots {
  bool Load = true;
  std::string Id;
};

enum class Side { Top, Bottom };

// Has a member for each field kind the first test checks. lastArg is not registered; it only
// records what say received.
struct Probe : platform::Component {
  std::int32_t count = 0;
  std::string label;
  ObjectRef target;
  ComponentRef<Probe> peer;
  std::array<ObjectRef, 3> bank;
  std::vector<std::string> names;
  Slots slots;
  Side side = Side::Bottom;
  std::string lastArg;
  void ping() { ++count; }
  void say(const std::string& s) { lastArg = s; }
};

const platform::RecordType& slotsRecord() {
  // Static, so the record keeps one address for the whole run and a descriptor that points at it
  // outlives makeRegistry.
  static const platform::RecordType rt =
      platform::RecordBuilder<Slots>("Slots").field("Load", &Slots::Load).field("Id", &Slots::Id).build();
  return rt;
}

platform::Registry makeRegistry() {
  platform::Registry reg;
  platform::Registrar<Probe> r(reg, "Probe");
  r.field("count", &Probe::count).field("label", &Probe::label).field("target", &Probe::target);
  r.field("peer", &Probe::peer).field("names", &Probe::names);
  static const std::array<std::string, 3> bankNames = {"b0", "b1", "b2"};
  // Each accessor captures i by value and so keeps its own index: "b2" still reaches bank[2] after
  // the loop has ended.
  for (std::size_t i = 0; i < bankNames.size(); ++i)
    r.fieldAt<ObjectRef>(bankNames[i], [i](Probe& p) -> ObjectRef& { return p.bank[i]; });
  r.record("slots", &Probe::slots, slotsRecord());
  // The names follow the order of Side's enumerators, so "Bottom" stands at index 1, the value of
  // Side::Bottom.
  r.choice("side", &Probe::side, {"Top", "Bottom"});
  r.op("ping", &Probe::ping).op("say", &Probe::say);
  return reg;
}

TEST(Registry, DescribesFieldsByKindAndAddress) {
  platform::Registry reg = makeRegistry();
  const platform::ComponentType* t = reg.find("Probe");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(reg.find(std::type_index(typeid(Probe))), t);

  Probe p;
  // A void* forgets its type, so the object is converted to its Component base before its address
  // is handed over.
  void* base = static_cast<platform::Component*>(&p);
  struct Case {
    const char* name;
    FieldKind kind;
    void* expected;
  };
  const Case cases[] = {
      {"count", FieldKind::Int, &p.count},        {"label", FieldKind::String, &p.label},
      {"target", FieldKind::Object, &p.target},   {"peer", FieldKind::Component, &p.peer},
      {"names", FieldKind::StringList, &p.names}, {"b2", FieldKind::Object, &p.bank[2]},
      {"slots", FieldKind::Record, &p.slots},     {"side", FieldKind::Choice, &p.side},
  };
  for (const Case& c : cases) {
    const platform::FieldDesc* f = t->field(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->kind, c.kind) << c.name;
    EXPECT_EQ(f->address(base), c.expected) << c.name;
  }
  // Also pins the order of the record's fields: Id was added second, so any other name at index 1
  // gives null and fails the assertion.
  const platform::FieldDesc* id = t->field("slots")->record->fields[1].name == "Id"
                                      ? &t->field("slots")->record->fields[1]
                                      : nullptr;
  ASSERT_NE(id, nullptr);
  // A field inside a record is located from the record's own address, not from the component's.
  EXPECT_EQ(id->address(&p.slots), &p.slots.Id);
}

TEST(Registry, NamesReferenceFieldsAndRunsOperations) {
  platform::Registry reg = makeRegistry();
  Probe p;
  reg.nameFields(p);
  EXPECT_EQ(p.className(), "Probe");
  EXPECT_EQ(p.target.fieldName(), "target");
  EXPECT_EQ(p.peer.fieldName(), "peer");
  EXPECT_EQ(p.bank[1].fieldName(), "b1");

  const platform::ComponentType* t = reg.find("Probe");
  // ping has no parameter, so the string passed here has no effect on it.
  t->op("ping")->call(p, "");
  t->op("say")->call(p, "hello");
  EXPECT_EQ(p.count, 1);
  EXPECT_EQ(p.lastArg, "hello");
  EXPECT_FALSE(t->op("ping")->takesArgument);
  EXPECT_TRUE(t->op("say")->takesArgument);
  EXPECT_EQ(t->op("missing"), nullptr);
}

TEST(Registry, ComponentFieldRejectsAWrongType) {
  platform::Registry reg = makeRegistry();
  Probe p, other;
  // A component but not a Probe, so a ComponentRef<Probe> has to refuse it, while the second Probe
  // is accepted.
  struct Other : platform::Component {
  } wrong;
  const platform::FieldDesc* f = reg.find("Probe")->field("peer");
  void* member = f->address(static_cast<platform::Component*>(&p));
  EXPECT_FALSE(f->bindComponent(member, {}, &wrong));
  EXPECT_TRUE(f->bindComponent(member, {}, &other));
}

struct Replacement : platform::Component {
  ObjectRef where;
};

TEST(Registry, ReplacingANameKeepsEarlierFieldNamesValidAndForgetsTheOldClass) {
  platform::Registry reg = makeRegistry();
  Probe named;
  reg.nameFields(named);
  // Registering the name again replaces the ten earlier fields instead of adding to them, which
  // leaves one.
  platform::Registrar<Probe>(reg, "Probe").field("target", &Probe::target);  // the same class again
  EXPECT_EQ(named.target.fieldName(), "target");  // still readable: points into the first registration
  EXPECT_EQ(reg.find(std::type_index(typeid(Probe)))->fields.size(), 1u);

  platform::Registrar<Replacement>(reg, "Probe").field("where", &Replacement::where);  // another class
  EXPECT_EQ(reg.find(std::type_index(typeid(Probe))), nullptr);
  EXPECT_EQ(reg.find("Probe")->type, std::type_index(typeid(Replacement)));
  EXPECT_EQ(named.target.fieldName(), "target");
}

struct Spot {
  ObjectRef where;
};
struct Spotter : platform::Component {
  Spot spot;
};

TEST(Registry, NamesReferencesInsideRecords) {
  static const platform::RecordType spotType =
      platform::RecordBuilder<Spot>("Spot").field("where", &Spot::where).build();
  platform::Registry reg;
  platform::Registrar<Spotter>(reg, "Spotter").record("spot", &Spotter::spot, spotType);
  Spotter s;
  reg.nameFields(s);
  EXPECT_EQ(s.spot.where.fieldName(), "where");
}

struct Lister : platform::Component {
  std::vector<ComponentRef<Probe>> peers;
};

TEST(Registry, ElementsOfAComponentListFaultUnderTheListsName) {
  platform::Registry reg;
  platform::Registrar<Lister>(reg, "Lister").field("peers", &Lister::peers);
  Lister l;
  // Sized before nameFields runs: with an empty list there would be nothing to name and the loop
  // would check nothing.
  l.peers.resize(2);
  reg.nameFields(l);
  for (const ComponentRef<Probe>& p : l.peers) {
    EXPECT_EQ(p.fieldName(), "peers");
    try {
      (void)p->count;
      // Does not leave the test, so the second element is still tried when the first one fails to
      // throw.
      ADD_FAILURE() << "no fault";
    } catch (const platform::SceneFault& f) {
      EXPECT_EQ(f.field(), "peers");
    }
  }
}

TEST(ObjectRef, UnsetReferenceThrowsASceneFaultNamingTheField) {
  ObjectRef r;
  r.setFieldName("finish");
  EXPECT_FALSE(r);
  try {
    // The throw comes from the arrow operator, so setActive is not reached.
    r->setActive(true);
    FAIL();
  } catch (const platform::SceneFault& f) {
    EXPECT_EQ(f.field(), "finish");
  }
}

}  // namespace
