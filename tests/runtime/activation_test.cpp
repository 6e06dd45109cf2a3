#include <gmock/gmock.h>

#include <functional>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// parent "p" (spy "p") with child "c" (spy "c"); writes are applied in order within one step.
struct Write {
  char who;  // 'p' or 'c'
  bool on;
};
struct ActivationCase {
  const char* what;
  bool parentStarts, childStarts;
  std::vector<Write> writes;
  std::vector<std::string> expected;
};

TEST_F(RuntimeTest, ActiveFlagWritesRunHandlingOnlyOnRealChange) {
  const ActivationCase cases[] = {
      {"writing the current value does nothing", true, true, {{'p', true}, {'c', true}}, {}},
      {"off reaches active descendants", true, true, {{'p', false}}, {"p:off", "c:off"}},
      {"off and on in one step runs both again",
       true,
       true,
       {{'p', false}, {'p', true}},
       {"p:off", "c:off", "p:on", "c:on"}},
      {"an inactive child stays out of it", true, false, {{'p', false}, {'p', true}}, {"p:off", "p:on"}},
      {"a child under an inactive parent changes nothing yet", false, true, {{'c', false}, {'c', true}}, {}},
      {"the child's own off while the parent is on", true, true, {{'c', false}, {'c', false}}, {"c:off"}},
  };
  for (const ActivationCase& k : cases) {
    restart();
    const auto [p, c] = spiedFamily();
    c->setActive(k.childStarts);
    p->setActive(k.parentStarts);
    takeJournal();
    for (const Write& w : k.writes) (w.who == 'p' ? p : c)->setActive(w.on);
    std::vector<std::string> got = takeJournal();
    std::erase_if(got, [](const std::string& s) { return s.ends_with(":load"); });
    EXPECT_THAT(got, ElementsAreArray(k.expected)) << k.what;
  }
}

// Its load step switches its target off and on again.
class Waker : public platform::Component {
 public:
  void load() override {
    target->setActive(false);
    target->setActive(true);
  }
  platform::ObjectRef target;
};

TEST_F(RuntimeTest, AnObjectSwitchedOnByAnEarlierLoadStepActivatesOnceAtSceneLoad) {
  platform::Registrar<Waker>(registry, "Waker").field("target", &Waker::target);
  for (const char* startsActive : {"true", "false"}) {
    restart();
    takeJournal();
    startScene("Wake", std::string(R"({"objects": [
      {"name": "w", "components": [{"class": "Waker", "fields": {"target": "s"}}]},
      {"name": "s", "active": )") +
                           startsActive + R"(, "components": [{"class": "Spy", "fields": {"id": "s"}}]}]})");
    EXPECT_THAT(takeJournal(), ElementsAre("s:load", "s:on", "s:start")) << "s starts active: " << startsActive;
  }
}

// Its enable handling switches its target off and on again.
class Flicker : public platform::Component {
 public:
  void activated() override {
    target->setActive(false);
    target->setActive(true);
  }
  platform::ObjectRef target;
};

// Parent p holds the flicker and, after it, the spied object s: switching p on runs s's
// handling through the flicker's nested writes, and not once more afterwards.
TEST_F(RuntimeTest, HandlingRunByAnEarlierHandlerIsNotRepeated) {
  platform::Object p = rt->create("p");
  platform::Object a = rt->create("a", p);
  platform::Object s = rt->create("s", p);
  spyOn(s, "s");
  p->setActive(false);
  a->add<Flicker>().target = s;
  takeJournal();
  p->setActive(true);
  EXPECT_THAT(takeJournal(), ElementsAre("s:off", "s:on"));
}

TEST_F(RuntimeTest, HierarchyDecidesWhoRunsFrameSteps) {
  const auto [p, c] = spiedFamily();
  rt->frame();
  takeJournal();
  p->setActive(false);
  takeJournal();
  rt->frame();
  EXPECT_TRUE(takeJournal().empty());
  EXPECT_FALSE(c->activeInHierarchy());
  EXPECT_TRUE(c->activeSelf());
  p->setActive(true);
  takeJournal();
  rt->frame();
  EXPECT_THAT(takeJournal(), ElementsAre("p:frame", "c:frame"));
}

TEST_F(RuntimeTest, FindSeesActiveObjectsFirstInSceneOrderAndPathsSeeInactiveOnes) {
  startScene("Find", R"({"objects": [
    {"name": "box", "tag": "first", "active": false},
    {"name": "root", "children": [
      {"name": "check", "active": false, "children": [{"name": "finish", "tag": "first"}]},
      {"name": "box", "tag": "first"}]},
    {"name": "box", "tag": "zero"}]})");
  platform::Object byName = rt->findByName("box");
  ASSERT_TRUE(byName);
  EXPECT_EQ(byName->path(), "root/box");
  platform::Object byTag = rt->findByTag("first");
  ASSERT_TRUE(byTag);
  EXPECT_EQ(byTag->path(), "root/box");
  EXPECT_FALSE(rt->findByName("finish"));  // under an inactive parent
  platform::Object root = rt->findByName("root");
  platform::Object finish = root->descendant("check/finish");
  ASSERT_TRUE(finish);
  EXPECT_EQ(finish->path(), "root/check/finish");
  EXPECT_FALSE(root->descendant("check/nothing"));
  EXPECT_FALSE(root->descendant(""));
  EXPECT_FALSE(rt->findByTag("none"));
}

// Tag writes, activation and destruction change what a find by tag answers at once: the first
// active object in scene order that carries the tag, whatever order the tags were written in.
TEST_F(RuntimeTest, FindByTagFollowsTagWritesActivationAndDestruction) {
  startScene("Tags", R"({"objects": [
    {"name": "a", "tag": "x"},
    {"name": "root", "children": [{"name": "b"}, {"name": "c", "tag": "x", "active": false}]},
    {"name": "d", "tag": "x"}]})");
  platform::Object a = rt->findByName("a");
  platform::Object root = rt->findByName("root");
  platform::Object b = root->descendant("b");
  platform::Object c = root->descendant("c");
  platform::Object d = rt->findByName("d");
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* found;  // path, or "" for none
  };
  const Step steps[] = {
      {"as loaded", [] {}, "a"},
      {"a retagged", [&] { a->setTag("y"); }, "d"},
      {"another tag asked in between", [&] { EXPECT_EQ(rt->findByTag("y"), a); }, "d"},
      {"c activated", [&] { c->setActive(true); }, "root/c"},
      {"b tagged after c", [&] { b->setTag("x"); }, "root/b"},
      {"b destroyed", [&] { b->destroy(); }, "root/c"},
      {"the frame sweeps b", [&] { rt->frame(); }, "root/c"},
      {"a tagged again", [&] { a->setTag("x"); }, "a"},
      {"a deactivated", [&] { a->setActive(false); }, "root/c"},
      {"root deactivated", [&] { root->setActive(false); }, "d"},
      {"d untagged", [&] { d->setTag(""); }, ""},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    platform::Object found = rt->findByTag("x");
    EXPECT_EQ(found ? found->path() : std::string(), step.found);
  }
}

// A name shared by an object made later, under an earlier root: scene order decides, not the
// order of making; and a destroyed or inactive one is passed over.
TEST_F(RuntimeTest, FindByNameAnswersTheFirstInSceneOrderWhateverTheOrderOfMaking) {
  platform::Object p = rt->create("p");
  platform::Object late = rt->create("x");
  platform::Object early = rt->create("x", p);
  EXPECT_EQ(rt->findByName("x"), early);
  early->setActive(false);
  EXPECT_EQ(rt->findByName("x"), late);
  early->setActive(true);
  early->destroy();
  EXPECT_EQ(rt->findByName("x"), late);
  rt->frame();
  EXPECT_EQ(rt->findByName("x"), late);
}

}  // namespace
}  // namespace runtimetest
