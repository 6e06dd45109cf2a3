// The window's settings kept in the saved state: across launches, through the game's erases, and
// read safely whatever the store holds.

#include "engine/host/window_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/temp_dir.h"

namespace {

using engine::WindowPlacement;
using engine::WindowSettings;

// Saves a window's placement and reads it back through a store file, to check what survives a
// restart and what is refused. launch() opens the same file in the test's own temporary folder
// each time, so a second launch sees what the first one left, while the next test starts with
// nothing saved.
class WindowSettingsTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::Runtime> launch() {
    engine::RuntimeOptions o;
    o.store = engine::Store::open((dir / "save.db").string());
    auto rt = std::make_unique<engine::Runtime>(std::move(o));
    rt->addScene("s", R"({"objects": []})");
    EXPECT_TRUE(rt->start("s"));
    return rt;
  }
  testsupport::TempDir dir{"marbles-window-settings"};
};

TEST_F(WindowSettingsTest, SettingsOutliveTheGamesEraseAndTheLaunch) {
  WindowPlacement p;
  p.size = {{1600, 900}};
  p.position = {{-200, 0}};
  p.fullscreen = true;
  p.nameTags = false;
  p.director = true;
  {
    // The block ends this launch: settings goes before the runtime it was given, and both are gone
    // before the second launch opens the same file.
    const std::unique_ptr<engine::Runtime> rt = launch();
    WindowSettings settings(*rt);
    EXPECT_EQ(settings.placement(), WindowPlacement{}) << "nothing saved yet";
    settings.save(p);
    rt->frame();
    rt->saveStore().DeleteAll();  // as the game's erasers do
    rt->frame();
  }
  const std::unique_ptr<engine::Runtime> rt = launch();
  EXPECT_EQ(WindowSettings(*rt).placement(), p);
}

TEST_F(WindowSettingsTest, AStoredValueThatIsNotOursReadsAsNone) {
  // Both strings of a pair must be refused. Some fail by form, as 1280x does; others by range:
  // 99999999999 is beyond a 32-bit int, and 0x0 and 40000,0 are well formed.
  const struct {
    const char *size, *position;
  } cases[] = {
      {"99999999999x5", "1,2,3"}, {"-3x720", "x,y"}, {"1280x", ",5"}, {"0x0", "40000,0"}, {"1280 x 720", ""},
  };
  for (const auto& c : cases) {
    const std::unique_ptr<engine::Runtime> rt = launch();
    rt->saveStore().SetString(std::string(engine::kWindowSizeKey), c.size);
    rt->saveStore().SetString(std::string(engine::kWindowPositionKey), c.position);
    const WindowSettings settings(*rt);
    EXPECT_EQ(settings.placement().size, std::nullopt) << c.size;
    EXPECT_EQ(settings.placement().position, std::nullopt) << c.position;
  }
}

}  // namespace
