#include <gtest/gtest.h>

#include "flow/SceneAndURLLoader.h"
#include "flow/neznicit.h"
#include "flow/prefsdelete.h"
#include "flow/start.h"
#include "flow_fixture.h"
#include "flow_scenes.h"

namespace {

using flowtest::componentOn;
using flowtest::FlowTest;
using marbles::SceneAndURLLoader;

class Navigation : public FlowTest {
 protected:
  SceneAndURLLoader& loader() { return *componentOn<SceneAndURLLoader>(*rt, "loader"); }
};

TEST_F(Navigation, EveryCallOfTheControlRunsBeforeTheLoad) {
  play("Menu");
  rt->press("go");
  rt->frame();  // SceneLoad runs first, StartTournament after it, in the same scene
  EXPECT_EQ(rt->activeSceneName(), "Menu");
  EXPECT_EQ(store().GetInt("t_"), 1);
  rt->frame();
  EXPECT_EQ(rt->activeSceneName(), "Race2");
  EXPECT_EQ(store().GetInt("t_"), 1);
  EXPECT_EQ(errors(), 0);
}

TEST_F(Navigation, TheThreeLoadsLoadAfterTheFrame) {
  for (const char* op : {"SceneLoad", "SceneLoadTrack1", "SceneLoadTrack2"}) {
    SCOPED_TRACE(op);
    replaceRuntime();
    play("Menu");
    store().SetInt("t_", 1);
    ASSERT_TRUE(rt->invoke(loader(), op, "Race2"));
    EXPECT_EQ(rt->activeSceneName(), "Menu");
    rt->frame();
    EXPECT_EQ(rt->activeSceneName(), "Race2");
    EXPECT_EQ(store().GetInt("t_"), 1);  // no store access
    EXPECT_EQ(rt->timeScale(), 1);
  }
}

// A scene name is resolved against the catalogue only, never as a path.
TEST_F(Navigation, NameOfNoSceneLoadsNothingAndIsLogged) {
  for (const char* name :
       {"", "Nope", "race2", "Race2 ", "../Race2", "./Race2", "/Race2", "Race2.json", "scenes/Race2"}) {
    SCOPED_TRACE(name);
    replaceRuntime();
    play("Menu");
    const int before = errors();
    ASSERT_TRUE(rt->invoke(loader(), "SceneLoad", name));
    rt->frames(2);
    EXPECT_EQ(rt->activeSceneName(), "Menu");
    EXPECT_TRUE(rt->findByName("go"));  // the current scene goes on
    EXPECT_GE(errors() - before, 1);
  }
}

// Restart, or a load of the running scene by name, builds every component afresh.
TEST_F(Navigation, ReloadRebuildsTheScene) {
  const struct {
    const char* op;
    const char* argument;
  } cases[] = {{"Restart", ""}, {"SceneLoad", "Race2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.op);
    replaceRuntime();
    flowtest::resetProcessStatics();
    play("Race2");
    platform::Object survivor = marbles::neznicit::instance;
    ASSERT_TRUE(survivor);
    rt->dispatchEntry(rt->findByName("erase"), rt->findByName("cze"));  // erases "start" too
    ASSERT_TRUE(rt->invoke(*componentOn<marbles::start>(*rt, "gate"), "Startclick"));
    store().SetString("track", "Elsewhere");
    rt->frame();
    ASSERT_EQ(store().GetInt("start"), 1);
    ASSERT_FALSE(rt->findByName("erase"));

    ASSERT_TRUE(rt->invoke(loader(), c.op, c.argument));
    rt->frame();
    EXPECT_EQ(rt->activeSceneName(), "Race2");
    EXPECT_EQ(store().GetInt("start"), 0);
    EXPECT_EQ(componentOn<marbles::start>(*rt, "gate")->startint, 0);
    EXPECT_TRUE(rt->findByName("StartButton")->activeSelf());
    EXPECT_EQ(store().GetString("track"), "Race2");
    EXPECT_TRUE(rt->findByName("erase"));  // armed again
    EXPECT_EQ(marbles::neznicit::instance, survivor);
    EXPECT_EQ(rt->findByName("keeper"), survivor);
  }
}

TEST_F(Navigation, AFrozenGameStaysFrozenAcrossLoads) {
  play("Menu");
  rt->setTimeScale(0);
  ASSERT_TRUE(rt->invoke(loader(), "SceneLoad", "Race2"));
  rt->frames(3);
  EXPECT_EQ(rt->activeSceneName(), "Race2");
  EXPECT_EQ(rt->timeScale(), 0);
}

// The prompt freezes the first track; leaving it by a plain load carries the freeze along.
TEST_F(Navigation, PlainLoadFromTheFrozenPromptStaysFrozen) {
  store().SetInt("t_", 1);
  store().SetString("track", "Race2");
  play("Track1");
  ASSERT_EQ(rt->timeScale(), 0);
  ASSERT_TRUE(rt->invoke(loader(), "SceneLoadTrack1", "Menu"));
  rt->frames(2);
  EXPECT_EQ(rt->activeSceneName(), "Menu");
  EXPECT_EQ(rt->timeScale(), 0);
  EXPECT_EQ(store().GetInt("t_"), 1);
}

// The URL reaches the opener whole, as one argument; what the opener makes of it, and whether
// it manages to open it, changes nothing in the game.
TEST_F(Navigation, LinkGoesToTheOpenerUnchanged) {
  const struct {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://example.com/marbles?a=1&b=2#top", true},
      {"https://example.com/a b", true},
      {"x; rm -rf ~ && echo $(id) `id` | cat > /tmp/x", true},
      {"", false},
      {"not a link at all", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    replaceRuntime();
    links.clear();
    linkOpens = c.opens;
    play("Menu");
    store().SetInt("t_", 1);
    ASSERT_TRUE(rt->invoke(loader(), "LoadURL", c.url));
    rt->frames(2);
    EXPECT_EQ(links, std::vector<std::string>{c.url});
    EXPECT_EQ(rt->activeSceneName(), "Menu");
    EXPECT_EQ(store().GetInt("t_"), 1);
    EXPECT_EQ(rt->timeScale(), 1);
  }
}

}  // namespace
