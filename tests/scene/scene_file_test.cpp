/*
 * Checks how the JSON text of a scene file becomes objects and components, for faulty, incomplete
 * and good input. The fixture registers the engine's components, a spy and a component with fields
 * of many kinds, and the string helpers build small scenes around that component. Faulty and
 * incomplete texts are only staged, and the tests read the list of errors and warnings that comes
 * back. Good texts are started in a runtime, and the tests read the values from the live objects.
 * Both ways use the fixture's one registry, so messages and loaded values rest on the same
 * registration.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/runtime/engine_components.h"
#include "engine/scene/scene_loader.h"
#include "support/fixture.h"
#include "support/spy.h"
#include "platform/ui.h"

namespace {

using engine::SceneError;
using engine::SceneErrors;
using testsupport::Spy;

// The enumerators stand in the same order as the names "slow" and "fast" given to choice() in the
// fixture; keep the two lists in step.
enum class Speed : int { Slow, Fast };

// A record nested in a component field. Its members extend the path in a message, so a bad n in
// the field pair is reported at components[0].fields.pair.n.
struct Pair {
  std::int32_t n = 0;
  std::string s;
  // Counts as an unset reference when the JSON leaves it out, even if pair itself is never
  // mentioned, and then gives a warning of its own.
  platform::ObjectRef where;
};

// One field of every kind the registry knows.
class AllKinds : public platform::Component {
 public:
  std::int32_t i = 0;
  float f = 0;
  bool b = false;
  std::string s;
  platform::Vec3 v;
  platform::Colour c;
  // Left out of the JSON, this gives a warning, as spy does. A plain value such as i or names may
  // be left out silently.
  platform::ObjectRef obj;
  platform::ComponentRef<Spy> spy;
  std::vector<std::string> names;
  std::vector<platform::ComponentRef<platform::Label>> labels;
  Pair pair;
  Speed speed = Speed::Slow;
  std::vector<platform::BoundCall> calls;
};

// The static is built on the first call and lives until the program ends, so the reference stays
// good for each fixture, though every test registers the component again in a new registry.
const platform::RecordType& pairType() {
  static const platform::RecordType t = platform::RecordBuilder<Pair>("Pair")
                                            .field("n", &Pair::n)
                                            .field("s", &Pair::s)
                                            .field("where", &Pair::where)
                                            .build();
  return t;
}

class SceneFileTest : public ::testing::Test {
 protected:
  // The strings given here are the keys that the JSON uses and the names that messages quote, as
  // in "'All' has no field 'nope'". Renaming one means changing the scene texts and the expected
  // messages with it.
  SceneFileTest() {
    engine::registerEngineComponents(registry);
    testsupport::registerSpies(registry);
    platform::Registrar<AllKinds>(registry, "All")
        .field("i", &AllKinds::i)
        .field("f", &AllKinds::f)
        .field("b", &AllKinds::b)
        .field("s", &AllKinds::s)
        .field("v", &AllKinds::v)
        .field("c", &AllKinds::c)
        .field("obj", &AllKinds::obj)
        .field("spy", &AllKinds::spy)
        .field("names", &AllKinds::names)
        .field("labels", &AllKinds::labels)
        .record("pair", &AllKinds::pair, pairType())
        .choice("speed", &AllKinds::speed, {"slow", "fast"})
        .field("calls", &AllKinds::calls);
  }

  // Starts with an empty list on each call, so the errors of one case can't satisfy the next. The
  // name "t.json" is what the malformed cases expect in the file member of an error.
  SceneErrors stage(const std::string& text) {
    SceneErrors errors;
    engine::scene::stageScene(text, "t.json", registry, errors);
    return errors;
  }

  // Being a fixture member, it outlives the runtimes that the tests create as locals and hand its
  // address to.
  platform::Registry registry;
};

// Wraps one object's JSON in a scene that also holds targets for references.
std::string withTargets(const std::string& object) {
  // The targets differ on purpose: "a" has a Spy and a Label, "b" has no component, and "b/c" has
  // a Label only, so a Spy reference to "b/c" must fail. The Spy on "a" has an unset reference
  // itself, which adds one warning to a staged scene. The caller's object comes third, after a
  // comma, so it may not be empty.
  return R"({"objects": [
    {"name": "a", "components": [{"class": "Spy"}, {"class": "Label"}]},
    {"name": "b", "children": [{"name": "c", "components": [{"class": "Label"}]}]},
    )" + object +
         "]}";
}

// Takes the inside of the fields braces, without the braces. The component is the first and only
// one on "x", which is why the expected paths begin with components[0].
std::string component(const std::string& fields, const std::string& cls = "All") {
  return withTargets(R"({"name": "x", "components": [{"class": ")" + cls + R"(", "fields": {)" + fields + "}}]}");
}

// One faulty text and the single error it must produce. An empty object means that the error
// belongs to the file as a whole, and an empty field that no one key is to blame.
struct Malformed {
  const char* what;
  std::string text;
  std::string object;   // expected object path
  const char* field;    // expected field
  const char* message;  // expected part of the message
};

// Each level opens an object and its children array, and the second loop closes them in pairs.
// With 2 levels the result is one "n" holding another "n" whose children array is empty.
std::string nested(int levels) {
  std::string s = R"({"objects": [)";
  for (int i = 0; i < levels; ++i) s += R"({"name": "n", "children": [)";
  for (int i = 0; i < levels; ++i) s += "]}";
  return s + "]}";
}

// "n/n/.../n", levels names long.
std::string deepPath(int levels) {
  // The first name has no slash before it, so the loop starts at 1: 3 levels give "n/n/n".
  std::string p = "n";
  for (int i = 1; i < levels; ++i) p += "/n";
  return p;
}

TEST_F(SceneFileTest, MalformedFilesAreRejectedNamingFileObjectAndField) {
  // The number cases fail at different stages: 1e400 is too large for a double, so the whole text
  // is refused as JSON, while 1e39 fits a double but not a float (about 3.4e38 at most) and is
  // blamed on its field. An object whose name is missing or unusable is reported by its index, as
  // "objects[0]". In the deep case 64 levels are accepted and the 65th object is reported as
  // children[0] of the 64th.
  const Malformed cases[] = {
      {"not JSON", "{\"objects\": [", "", "", "not valid JSON"},
      {"number beyond a double", R"({"objects": [{"name": "x", "position": [1e400, 0, 0]}]})", "", "",
       "not valid JSON"},
      {"position beyond a float", withTargets(R"({"name": "x", "position": [1e39, 0, 0]})"), "x", "position",
       "3 numbers"},
      {"nested too deep", nested(100), deepPath(64) + "/children[0]", "", "nested deeper than 64"},
      {"not an object", "[]", "", "", "must hold a JSON object"},
      {"no objects", "{}", "", "objects", "must be an array"},
      {"unknown top-level key", R"({"objects": [], "extra": 1})", "", "extra", "unknown key 'extra'"},
      {"object not an object", R"({"objects": [3]})", "objects[0]", "", "must be a JSON object"},
      {"missing name", R"({"objects": [{"tag": "t"}]})", "objects[0]", "name", "non-empty string name"},
      {"slash in name", R"({"objects": [{"name": "a/b"}]})", "objects[0]", "name", "may not contain '/'"},
      {"unknown object key", withTargets(R"({"name": "x", "colour": 1})"), "x", "colour", "unknown key 'colour'"},
      {"tag not a string", withTargets(R"({"name": "x", "tag": 1})"), "x", "tag", "must be a string"},
      {"active not a bool", withTargets(R"({"name": "x", "active": "yes"})"), "x", "active", "true or false"},
      {"short position", withTargets(R"({"name": "x", "position": [1, 2]})"), "x", "position", "3 numbers"},
      {"rotation of strings", withTargets(R"({"name": "x", "rotation": ["a", 0, 0]})"), "x", "rotation", "degrees"},
      {"child error names the child's path", withTargets(R"({"name": "x", "children": [{"name": "y", "active": 0}]})"),
       "x/y", "active", "true or false"},
      {"unknown shape", withTargets(R"({"name": "x", "visual": {"shape": "torus"}})"), "x", "visual.shape", "one of"},
      {"grain above 1", withTargets(R"({"name": "x", "visual": {"grain": 1.5}})"), "x", "visual.grain", "0 to 1"},
      {"portrait layout", withTargets(R"({"name": "x", "portraitLayout": {"pivot": [2, 0]}})"), "x",
       "portraitLayout.pivot", "between 0 and 1"},
      {"bad hex colour", withTargets(R"({"name": "x", "visual": {"colour": "#12345g"}})"), "x", "visual.colour",
       "colour"},
      {"stripes direction",
       withTargets(R"({"name": "x", "visual": {"stripes": {"direction": "up", "colours": ["#ffffff"]}}})"), "x",
       "visual.stripes.direction", "horizontal"},
      {"empty stripes",
       withTargets(R"({"name": "x", "visual": {"stripes": {"direction": "vertical", "colours": []}}})"), "x",
       "visual.stripes.colours", "non-empty"},
      {"physics part", withTargets(R"({"name": "x", "physics": 5})"), "x", "physics", "must be an object"},
      {"components not a list", withTargets(R"({"name": "x", "components": {}})"), "x", "components",
       "must be an array"},
      {"unknown component", withTargets(R"({"name": "x", "components": [{"class": "Nope"}]})"), "x",
       "components[0].class", "unknown component class 'Nope'"},
      {"unknown field", component(R"("nope": 1)"), "x", "components[0].fields.nope", "'All' has no field 'nope'"},
      {"int given a string", component(R"("i": "3")"), "x", "components[0].fields.i", "expected an integer"},
      {"int given a fraction", component(R"("i": 2.5)"), "x", "components[0].fields.i", "expected an integer"},
      {"int beyond 32 bits", component(R"("i": 3000000000)"), "x", "components[0].fields.i", "32-bit range"},
      {"int below 32 bits", component(R"("i": -3000000000)"), "x", "components[0].fields.i", "32-bit range"},
      {"float given a string", component(R"("f": "1")"), "x", "components[0].fields.f", "expected a number"},
      {"float beyond a float", component(R"("f": -1e39)"), "x", "components[0].fields.f", "expected a number"},
      {"colour channel beyond a float", component(R"("c": [0, 0, 1e39])"), "x", "components[0].fields.c", "colour"},
      {"bool given a number", component(R"("b": 1)"), "x", "components[0].fields.b", "true or false"},
      {"string given a number", component(R"("s": 1)"), "x", "components[0].fields.s", "expected a string"},
      {"vec3 too short", component(R"("v": [1, 2])"), "x", "components[0].fields.v", "3 numbers"},
      {"colour channel above 1", component(R"("c": [2, 0, 0])"), "x", "components[0].fields.c", "colour"},
      {"object ref to nowhere", component(R"("obj": "b/nothing")"), "x", "components[0].fields.obj",
       "no object at path 'b/nothing'"},
      {"object ref given a number", component(R"("obj": 4)"), "x", "components[0].fields.obj", "object path or null"},
      {"component ref of the wrong type", component(R"("spy": "b/c")"), "x", "components[0].fields.spy",
       "no component of the type"},
      {"component ref naming another class", component(R"("spy": {"object": "a", "component": "Label"})"), "x",
       "components[0].fields.spy", "no component 'Label'"},
      {"list element of the wrong type", component(R"("labels": ["b/c", "a", "x"])"), "x",
       "components[0].fields.labels[2]", "no component of the type"},
      {"string list with a number", component(R"("names": ["a", 1])"), "x", "components[0].fields.names",
       "array of strings"},
      {"record with an unknown field", component(R"("pair": {"n": 1, "zzz": 2})"), "x", "components[0].fields.pair.zzz",
       "'Pair' has no field 'zzz'"},
      {"record field of the wrong type", component(R"("pair": {"n": "one"})"), "x", "components[0].fields.pair.n",
       "expected an integer"},
      {"unknown choice", component(R"("speed": "medium")"), "x", "components[0].fields.speed", "one of: slow, fast"},
      {"call to an unknown operation",
       component(R"("calls": [{"target": "a", "component": "Spy", "operation": "jump"}])"), "x",
       "components[0].fields.calls[0].operation", "'Spy' has no operation 'jump'"},
      {"call missing its argument", component(R"("calls": [{"target": "a", "component": "Spy", "operation": "say"}])"),
       "x", "components[0].fields.calls[0].argument", "needs a string argument"},
      {"call with a needless argument",
       component(R"("calls": [{"target": "a", "component": "Spy", "operation": "mark", "argument": "x"}])"), "x",
       "components[0].fields.calls[0].argument", "takes no argument"},
      {"call target without the component",
       component(R"("calls": [{"target": "b/c", "component": "Spy", "operation": "mark"}])"), "x",
       "components[0].fields.calls[0].target", "has no component 'Spy'"},
      {"button call to an unknown class",
       component(R"("calls": [{"target": "a", "component": "Ghost", "operation": "mark"}])", "Button"), "x",
       "components[0].fields.calls[0].component", "unknown component class 'Ghost'"},
  };
  // One entry must match in file, object, field and message at once, and must not be a warning.
  // Further entries are allowed, since the Spy on "a" adds its own warning.
  for (const Malformed& m : cases) {
    const SceneErrors errors = stage(m.text);
    EXPECT_TRUE(engine::scene::hasErrors(errors)) << m.what;
    bool found = false;
    for (const SceneError& e : errors)
      found = found || (!e.warning && e.file == "t.json" && e.object == m.object && e.field == m.field &&
                        e.message.find(m.message) != std::string::npos);
    // Gathers every entry, so that a failed case prints what the loader did report.
    std::string all;
    for (const SceneError& e : errors) all += "  " + e.text() + "\n";
    EXPECT_TRUE(found) << m.what << "\n" << all;
  }
}

TEST_F(SceneFileTest, UnsetReferencesAreWarningsAndTheSceneStillLoads) {
  // Three references are null here, and obj and pair.where are left out. Both forms must count as
  // unset, which makes five warnings on "x" and one on "a".
  const SceneErrors errors = stage(component(R"("spy": null, "labels": [null],
      "calls": [{"target": null, "component": "Spy", "operation": "mark"}])"));
  EXPECT_FALSE(engine::scene::hasErrors(errors));
  std::vector<std::string> fields;
  for (const SceneError& e : errors) {
    EXPECT_TRUE(e.warning) << e.text();
    fields.push_back(e.object + ": " + e.field);
  }
  // The match is exact but in any order: a missing or additional warning fails the test, while a
  // change in the order of the checks does not.
  EXPECT_THAT(fields,
              ::testing::UnorderedElementsAre("a: components[0].fields.other",  // the target spy's own field
                                              "x: components[0].fields.spy", "x: components[0].fields.labels[0]",
                                              "x: components[0].fields.calls[0].target", "x: components[0].fields.obj",
                                              "x: components[0].fields.pair.where"));
}

TEST_F(SceneFileTest, EveryFieldKindLoadsIntoTheComponent) {
  std::vector<testsupport::LogLine> logs;
  engine::Runtime rt(testsupport::captureOptions(logs, &registry));
  // The integer is the lowest that 32 bits hold, so the limit itself must be accepted. References
  // appear in both forms: a bare path, where the field's type picks the component, and an object
  // with the class named.
  rt.addScene("All", component(R"(
      "i": -2147483648, "f": 2.5, "b": true, "s": "cze", "v": [1, 2, 3], "c": "#ff000080",
      "obj": "b/c", "spy": "a", "names": ["usa", "pol"],
      "labels": ["b/c", {"object": "a", "component": "Label"}],
      "pair": {"n": 7, "s": "seven", "where": "a"}, "speed": "fast",
      "calls": [{"target": "a", "component": "Spy", "operation": "say", "argument": "hi"}])"));
  ASSERT_TRUE(rt.start("All"));
  AllKinds* k = rt.findByName("x")->find<AllKinds>();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->i, INT32_MIN);
  EXPECT_EQ(k->f, 2.5f);
  EXPECT_TRUE(k->b);
  EXPECT_EQ(k->s, "cze");
  EXPECT_EQ(k->v, (platform::Vec3{1, 2, 3}));
  EXPECT_EQ(k->c.r, 1.0f);
  // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
  EXPECT_NEAR(k->c.a, 128.0f / 255, 1e-6);
  ASSERT_TRUE(k->obj);
  EXPECT_EQ(k->obj->path(), "b/c");
  ASSERT_TRUE(k->spy);
  EXPECT_EQ(k->spy.owner()->name(), "a");
  EXPECT_EQ(k->names, (std::vector<std::string>{"usa", "pol"}));
  // Stops the test on a wrong size, because the lines below index into the list.
  ASSERT_EQ(k->labels.size(), 2u);
  EXPECT_EQ(k->labels[0].owner()->path(), "b/c");
  EXPECT_EQ(k->labels[1].owner()->path(), "a");
  EXPECT_EQ(k->pair.n, 7);
  EXPECT_EQ(k->pair.s, "seven");
  ASSERT_TRUE(k->pair.where);
  EXPECT_EQ(k->speed, Speed::Fast);
  ASSERT_EQ(k->calls.size(), 1u);
  EXPECT_EQ(k->calls[0].target->name(), "a");
  EXPECT_EQ(k->calls[0].argument, "hi");
  EXPECT_EQ(k->obj.fieldName(), "obj");  // named for scene-fault messages
  // An element of a list carries the plain field name, without the index that load errors add, as
  // in labels[0].
  EXPECT_EQ(k->labels[1].fieldName(), "labels");
}

TEST_F(SceneFileTest, TransformTagAndActiveFlagLoad) {
  std::vector<testsupport::LogLine> logs;
  engine::Runtime rt(testsupport::captureOptions(logs, &registry));
  // With the parent at x = 1 and the child's offset turned from (0, 0, 1) to (1, 0, 0), the child
  // must end at (2, 0, 0). Adding the offset without the rotation would give (1, 0, 1).
  rt.addScene("T", R"({"objects": [
    {"name": "p", "position": [1, 0, 0], "rotation": [0, 90, 0], "tag": "first",
     "children": [{"name": "q", "position": [0, 0, 1], "active": false}]}]})");
  ASSERT_TRUE(rt.start("T"));
  platform::Object p = rt.findByTag("first");
  ASSERT_TRUE(p);
  platform::Object q = p->descendant("q");
  ASSERT_TRUE(q);
  // The child is inactive, so this also shows that descendant() finds objects that are switched
  // off.
  EXPECT_FALSE(q->activeSelf());
  // A quarter turn about y carries the child's +z offset onto +x.
  EXPECT_NEAR(q->position().x, 2.0f, 1e-5);
  // The tolerance is needed because the cosine of 90 degrees does not come out as exactly 0 in
  // floating point.
  EXPECT_NEAR(q->position().z, 0.0f, 1e-5);
}

}  // namespace
