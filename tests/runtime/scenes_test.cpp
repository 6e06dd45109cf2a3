/*
 * Loads scenes from JSON text and checks when one replaces another, which names are accepted, what
 * a failed load leaves behind and how references are bound. start() switches at once, while a load
 * asked for inside a frame waits for the next one. Spies write their steps to a shared journal, so
 * a test empties it before the part it wants to observe.
 */
#include <gmock/gmock.h>

#include "runtime_fixture.h"

namespace runtimetest {
namespace {

using ::testing::ElementsAre;

class Keeper : public platform::Component {
 public:
  void sceneStart() override {
    ++starts;
    // Runs in the first frame, one frame before the load replaces the scene, so the object is
    // already marked when the old scene is torn down.
    self().keepAcrossLoads();
  }
  void frame() override { ++frames; }
  int starts = 0, frames = 0;
};

const char* kFirst = R"({"objects": [
  {"name": "old", "components": [{"class": "Spy", "fields": {"id": "old", "loadOnFrame": "Second"}}]}]})";
const char* kSecond = R"({"objects": [
  {"name": "new", "components": [{"class": "Spy", "fields": {"id": "new"}}]}]})";

TEST_F(RuntimeTest, SceneLoadHappensAfterTheFrameThatAskedForIt) {
  rt->addScene("Second", kSecond);
  startScene("First", kFirst);
  platform::Object survivor = rt->create("survivor");
  Keeper& keeper = survivor->add<Keeper>();
  takeJournal();

  rt->frame();  // old asks for the load in its frame step
  EXPECT_EQ(rt->activeSceneName(), "First");
  EXPECT_THAT(takeJournal(), ElementsAre("old:frame"));

  rt->frame();  // step 1 of the next frame: old leaves, new arrives
  EXPECT_EQ(rt->activeSceneName(), "Second");
  EXPECT_THAT(takeJournal(), ElementsAre("old:gone", "new:load", "new:on", "new:start", "new:frame"));
  EXPECT_FALSE(rt->findByName("old"));
  EXPECT_TRUE(survivor);
  // One start and two frames: the survivor kept stepping through the load, and the new scene's
  // start did not start it again.
  EXPECT_EQ(keeper.starts, 1);
  EXPECT_EQ(keeper.frames, 2);
}

TEST_F(RuntimeTest, SceneNamesResolveAgainstTheCatalogueOnly) {
  startScene("First", kFirst);
  for (const char* bad : {"Missing", "../First", "First.json", "", "/etc/passwd"}) {
    logs.clear();
    rt->loadScene(bad);
    EXPECT_EQ(errors("no scene named"), 1) << bad;
  }
  // An accepted name would only take effect in the next frame, so the active scene is checked
  // after one has run.
  rt->frame();
  EXPECT_EQ(rt->activeSceneName(), "First");
}

TEST_F(RuntimeTest, SceneWithErrorsDoesNotLoadAndTheOldOneStays) {
  startScene("First", kFirst);
  rt->addScene("Broken", R"({"objects": [{"name": "x", "components": [{"class": "NoSuchClass"}]}]})");
  EXPECT_FALSE(rt->start("Broken"));
  EXPECT_EQ(rt->activeSceneName(), "First");
  EXPECT_TRUE(rt->findByName("old"));
  EXPECT_EQ(errors("unknown component class 'NoSuchClass'"), 1) << dumpLogs();
}

TEST_F(RuntimeTest, SceneReferencesAreBoundToTheLoadedObjects) {
  // The reference points forward to an object listed later and under an inactive parent, so
  // binding can depend neither on scene order nor on activity.
  startScene("Refs", R"({"objects": [
    {"name": "a", "components": [{"class": "Spy", "fields": {"id": "a", "other": "b/inner"}}]},
    {"name": "b", "active": false, "children": [{"name": "inner", "tag": "first"}]}]})");
  Spy* a = rt->findByName("a")->find<Spy>();
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->other);
  EXPECT_EQ(a->other->path(), "b/inner");
  EXPECT_EQ(a->other->tag(), "first");
  EXPECT_FALSE(a->other->activeInHierarchy());
}

}  // namespace
}  // namespace runtimetest
