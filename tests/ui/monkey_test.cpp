// A monkey in every game scene: from a seed, thousands of random taps (most of them on a
// button it can see), drags with several fingers, keys and window sizes, through a saved-state
// file. Nothing may crash or trip a sanitizer or log an error other than a contained scene
// fault, and the file must reopen whole, holding what the last frame committed. MARBLES_MONKEY_SEED and MARBLES_MONKEY_FRAMES
// replay or lengthen a run.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "flow/neznicit.h"
#include "flow/transfer_data.h"
#include "game/grand_prix.h"
#include "game/register_game.h"
#include "support/temp_dir.h"

namespace {

using engine::ui::Key;
using engine::ui::PointerAction;

// splitmix64: our own draws, the same on every standard library.
class Draws {
 public:
  // Any seed will do, zero included, because next() adds a constant to the state before mixing it.
  explicit Draws(std::uint64_t seed) : state_(seed) {}
  std::uint64_t next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Gives 0 to n - 1. n must be positive: zero would divide by zero, so callers check for an empty
  // list first.
  int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
  // The shift by 40 leaves the top 24 bits, which a float holds exactly; divided by 2^24 they give
  // a fraction from 0 up to but not including 1. A draw of 2^23 lands halfway between lo and hi.
  float between(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() >> 40) / float(1 << 24); }

 private:
  std::uint64_t state_;
};

// An unset or empty variable gives the fallback. Text that does not start with a number reads as
// 0, which for the frame count means no frames run.
std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

struct Tally {
  int taps = 0, pointerEvents = 0, keys = 0, resizes = 0;
  std::set<std::string> scenes;
};

struct WindowSize {
  int width, height;
};
// poke() draws its index into this table and the two below with literal bounds (7, 8 and 4), so a
// change in a table's length needs the same change there.
constexpr WindowSize kWindows[] = {{1280, 720}, {1920, 1080}, {1080, 2340}, {320, 240}, {1, 1}, {0, 0}, {4000, 300}};
constexpr Key kKeys[] = {Key::Tab, Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter, Key::Space, Key::Escape};
constexpr PointerAction kActions[] = {PointerAction::Down, PointerAction::Up, PointerAction::Move,
                                      PointerAction::Leave};

// One random event into rt.
void poke(engine::Runtime& rt, Draws& d, Tally& t) {
  // Read anew for each event, since an earlier event of the same frame may have resized the
  // window.
  const float w = static_cast<float>(rt.windowWidth()), h = static_cast<float>(rt.windowHeight());
  // Out of 100: 0 to 39 taps, 40 to 69 sends a pointer event, 70 to 94 a key, and 95 to 99 resizes
  // the window.
  const int kind = d.below(100);
  if (kind < 40) {  // a tap, mostly on a button in sight
    // Kept in a local for the whole branch, because buttons holds pointers into its elements.
    const engine::ui::Screen screen = rt.screen();
    std::vector<const engine::ui::Element*> buttons;
    for (const engine::ui::Element& e : screen.elements)
      if (e.kind == engine::ui::Kind::Button) buttons.push_back(&e);
    if (!buttons.empty() && d.below(10) < 7) {
      const engine::ui::Rect r = buttons[static_cast<std::size_t>(d.below(static_cast<int>(buttons.size())))]->rect;
      rt.tap(d.between(r.x, r.right()), d.between(r.y, r.bottom()));
    } else {
      rt.tap(d.between(-40, w + 40), d.between(-40, h + 40));
    }
    ++t.taps;
  } else if (kind < 70) {  // fingers and the mouse, ids beyond the limit too
    // Ids run from -2 to 21. Values in braces are evaluated left to right, so the draws are taken
    // in a fixed order.
    rt.pointer({kActions[d.below(4)], d.below(24) - 2, d.between(-40, w + 40), d.between(-40, h + 40)});
    ++t.pointerEvents;
  } else if (kind < 95) {
    rt.key({kKeys[d.below(8)], d.below(2) == 1});
    ++t.keys;
  } else {
    const WindowSize s = kWindows[d.below(7)];
    rt.setWindowSize(s.width, s.height);
    ++t.resizes;
  }
}

TEST(Monkey, RandomInputInEveryGameSceneEndsWithAWholeStore) {
  const std::uint64_t seed = fromEnvironment("MARBLES_MONKEY_SEED", 20261223);
  const std::uint64_t frames = fromEnvironment("MARBLES_MONKEY_FRAMES", 3000);
  platform::Registry registry;
  marbles::registerGame(registry);
  std::vector<std::string> scenes;
  {
    engine::RuntimeOptions o;
    o.scenesDir = MARBLES_SOURCE_DIR "/scenes";
    o.registry = &registry;
    scenes = engine::Runtime(std::move(o)).sceneNames();
  }
  // Stops the test when the scene list comes back short, as the loop below would otherwise pass
  // having tried little or nothing.
  ASSERT_GE(scenes.size(), 6u);
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    const std::string& first = scenes[i];
    // Each scene runs on the base seed plus its index. With a base of 100 the third scene reports
    // 102, and replaying it takes 100 in the variable, not 102.
    SCOPED_TRACE(first + ", seed " + std::to_string(seed + i));
    testsupport::TempDir dir("marbles-monkey");
    const std::string file = (dir / "save.db").string();
    // These statics belong to the process, not to a runtime, so they are reset before each scene's
    // run.
    marbles::transfer_data::resetStatics();
    marbles::neznicit::resetStatics();
    std::vector<std::string> errors;
    Tally tally;
    std::vector<engine::Store::Entry> committed;
    {
      engine::RuntimeOptions o;
      o.scenesDir = MARBLES_SOURCE_DIR "/scenes";
      o.registry = &registry;
      o.seed = seed + i;
      o.store = engine::Store::open(file);
      o.log = [&errors](platform::LogLevel level, std::string_view text) {
        if (level == platform::LogLevel::Error) errors.emplace_back(text);
      };
      engine::Runtime rt(std::move(o));
      marbles::addGrandPrix(rt, MARBLES_SOURCE_DIR "/scenes");
      ASSERT_TRUE(rt.start(first));
      Draws draws(seed + i);
      for (std::uint64_t f = 0; f < frames; ++f) {
        // Zero to three events go in before each frame, about 4500 over 3000 frames.
        for (int n = draws.below(4); n > 0; --n) poke(rt, draws, tally);
        rt.frame();
        tally.scenes.insert(rt.activeSceneName());
      }
      // Taken while the runtime still exists; the block then ends and destroys it before the file
      // is opened again.
      committed = rt.saveStore().entries();
    }
    std::unique_ptr<engine::Store> reopened;
    ASSERT_NO_THROW(reopened = engine::Store::open(file));
    const std::vector<engine::Store::Entry> read = reopened->entries();
    // Must hold before the loop, which indexes both lists by the same position and so also checks
    // that the order is kept.
    ASSERT_EQ(read.size(), committed.size());
    for (std::size_t k = 0; k < read.size(); ++k) {
      EXPECT_EQ(read[k].key, committed[k].key);
      EXPECT_EQ(read[k].value, committed[k].value) << read[k].key;
    }
    int faults = 0;
    for (const std::string& e : errors)
      if (e.starts_with("scene fault"))
        ++faults;
      else
        ADD_FAILURE() << e;
    std::string visited;
    for (const std::string& s : tally.scenes) visited += " " + s;
    std::printf("monkey from %s: %d taps, %d pointer events, %d keys, %d window sizes; %d scene faults; scenes:%s\n",
                first.c_str(), tally.taps, tally.pointerEvents, tally.keys, tally.resizes, faults, visited.c_str());
  }
}

}  // namespace
