// The ads demo as a player meets it: drawing its ads changes none of the ad events, a player
// who closes every ad as soon as it lets them sees the events of a run that nobody watches, in
// the same order, and taps on the ads reach the ad under them and nothing under a cover.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ads_sdk/network_component.h"
#include "engine/ads_sdk/register.h"
#include "engine/runtime/engine_components.h"
#include "engine/runtime/runtime.h"
#include "scene_runtime.h"

namespace {

using adstest::Stamped;

struct Size {
  int width, height;
};
constexpr Size kSizes[] = {{1920, 1080}, {1280, 720}, {1080, 2340}};

// The demo scene from the game's scene files, in a window where interactive (the player closes
// the ads there) and headless otherwise.
class Demo : public adstest::SceneRuntime {
 public:
  explicit Demo(bool interactive, Size size = {1280, 720}) : SceneRuntime(interactive) {
    rt->setWindowSize(size.width, size.height);
    EXPECT_TRUE(rt->start("AdsDemo"));
  }

  const engine::ui::Element* find(const engine::ui::Screen& s, const std::string& suffix) const {
    for (const engine::ui::Element& e : s.elements)
      if (e.path.ends_with(suffix)) return &e;
    return nullptr;
  }
  // Frames until the screen shows an element whose path ends so; false after `limit` frames.
  bool runUntilShown(const std::string& suffix, int limit = 900) {
    for (int i = 0; i < limit; ++i) {
      if (find(rt->screen(), suffix)) return true;
      rt->frame();
    }
    return false;
  }
};

constexpr int kDemoFrames = 900;  // 15 s: every timer of the demo and the reloads after them

TEST(AdsSeen, DrawingTheAdsAndPointingAtThemChangesNoAdEvent) {
  Demo plain(false);
  plain.rt->frames(kDemoFrames);
  Demo drawn(false);
  engine::DrawList list;
  for (int f = 0; f < kDemoFrames; ++f) {
    for (Size size : kSizes) {  // every frame drawn at three sizes, with a pointer wandering
      drawn.rt->setWindowSize(size.width, size.height);
      drawn.rt->fillDrawList(list);
      drawn.rt->pointer({engine::ui::PointerAction::Move, 0, float(f % size.width), float(f % size.height)});
    }
    drawn.rt->frame();
  }
  EXPECT_EQ(drawn.lines, plain.lines) << "the same lines at the same frames";
  EXPECT_GT(plain.lines.size(), 20u);
}

TEST(AdsSeen, APlayerWhoClosesEveryAdSeesTheEventsOfARunNobodyWatches) {
  Demo plain(false);
  plain.rt->frames(kDemoFrames);
  for (Size size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Demo player(true, size);
    std::vector<std::string> closed;
    for (int f = 0; f < kDemoFrames + 60; ++f) {  // a second more: each close comes a frame late
      const engine::ui::Screen s = player.rt->screen();
      if (const engine::ui::Element* close = player.find(s, "/close")) {
        closed.push_back(close->path);
        player.rt->tap(close->rect.centre().x, close->rect.centre().y);
      }
      player.rt->frame();
    }
    EXPECT_EQ(closed,
              (std::vector<std::string>{"ad/Interstitial/sim-interstitial-1/close", "ad/Rewarded/sim-rewarded-1/close",
                                        "ad/AppOpen/sim-app-open-1/close"}));
    EXPECT_EQ(player.texts(), plain.texts());
  }
}

TEST(AdsSeen, TapsReachTheAdUnderThemAndNothingUnderACover) {
  using Screen = engine::ui::Screen;
  using Element = engine::ui::Element;
  struct Case {
    const char* name;
    bool interactive;     // unclosed ads stay there and lie over the banner
    const char* waitFor;  // the element whose showing starts the case
    std::function<void(engine::Runtime&, const Screen&, const Element&)> act;
    const char* expected;     // a log line that must follow within the next frames
    const char* notExpected;  // one that must not
  };
  auto tapAt = [](float fx, float fy) {
    return [fx, fy](engine::Runtime& rt, const Screen&, const Element& e) {
      rt.tap(e.rect.x + fx * e.rect.w, e.rect.y + fy * e.rect.h);
    };
  };
  auto tapOn = [](const char* path) {
    return [path](engine::Runtime& rt, const Screen& s, const Element&) {
      for (const Element& e : s.elements)
        if (e.path == path) rt.tap(e.rect.centre().x, e.rect.centre().y);
    };
  };
  const Case cases[] = {
      {"the close, once the time is up", true, "/close", tapAt(0.5f, 0.5f), "AdapterAdMob.OnInterstitialClosed",
       nullptr},
      {"the close's corner", true, "/close", tapAt(0.05f, 0.9f), "AdapterAdMob.OnInterstitialClosed", nullptr},
      {"Esc, once the time is up", true, "/close",
       [](engine::Runtime& rt, const Screen&, const Element&) {
         rt.key({engine::ui::Key::Escape, false});
       },
       "AdapterAdMob.OnInterstitialClosed", nullptr},
      {"the close's place while the time runs", true, "ad/Interstitial/sim-interstitial-1/time", tapAt(0.5f, 0.5f),
       nullptr, "AdapterAdMob.OnInterstitialClosed"},
      {"a button of the scene under the cover", false, "ad/Interstitial/sim-interstitial-1/time",
       tapOn("Canvas/panel/rewarded"), nullptr, "AdManager.ShowRewarded: Provider=AdMob"},
      {"the banner", false, "ad/Banner/sim-banner-1", tapAt(0.5f, 0.5f), "AdapterAdMob.OnBannerOpening", nullptr},
      {"the banner's edge", false, "ad/Banner/sim-banner-1", tapAt(0.98f, 0.02f), "AdapterAdMob.OnBannerOpening",
       nullptr},
      {"the banner's Ad tag", false, "ad/Banner/sim-banner-1/badge", tapAt(0.5f, 0.5f), "AdapterAdMob.OnBannerOpening",
       nullptr},
      {"just above the banner", false, "ad/Banner/sim-banner-1", tapAt(0.5f, -0.1f), nullptr,
       "AdapterAdMob.OnBannerOpening"},
  };
  for (Size size : kSizes)
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) + ": " + c.name);
      Demo demo(c.interactive, size);
      ASSERT_TRUE(demo.runUntilShown(c.waitFor));
      const Screen s = demo.rt->screen();
      c.act(*demo.rt, s, *demo.find(s, c.waitFor));
      demo.rt->frames(10);  // the press, the network's events, the log's queue
      if (c.expected) {
        EXPECT_TRUE(demo.logged(c.expected));
      }
      if (c.notExpected) {
        EXPECT_FALSE(demo.logged(c.notExpected));
      }
      EXPECT_FALSE(demo.rt->quitRequested());
      for (const Stamped& l : demo.lines) EXPECT_NE(l.level, platform::LogLevel::Error) << l.text;
    }
}

// On a screen where Esc quits, a full-screen ad swallows it: Back closes the ad once it may be
// closed, and never quits the scene under it.
TEST(AdsSeen, EscOverAnAdNeverQuitsTheSceneBelow) {
  adstest::resetAds();
  platform::Registry registry;
  engine::registerEngineComponents(registry);
  engine::registerAdsSdkComponents(registry);
  engine::RuntimeOptions o;
  o.registry = &registry;
  o.log = [](platform::LogLevel, std::string_view) {};
  engine::Runtime rt(std::move(o));
  rt.addScene("Quits", R"({"objects": [
    {"name": "net", "components": [{"class": "SimulatedAdNetwork", "fields": {
      "loadDelay": 0, "showDelay": 0, "viewSeconds": 1, "playerCloses": true}}]},
    {"name": "Canvas", "components": [{"class": "Canvas", "fields": {"backQuits": true}}]}
  ]})");
  ASSERT_TRUE(rt.start("Quits"));
  auto* network = dynamic_cast<engine::ads_sdk::SimulatedAdNetwork*>(rt.findComponent("SimulatedAdNetwork"))->network();
  bool closed = false;
  auto ad = network->createRewarded("r");
  ad->subscribeClosed([&] { closed = true; });
  ad->load({});
  rt.frame();
  ad->show();
  rt.frame();
  const struct {
    const char* when;
    int framesBefore;
    bool closed;
  } steps[] = {{"while its time runs", 0, false}, {"once its time is up", 61, true}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.when);
    rt.frames(step.framesBefore);
    rt.key({engine::ui::Key::Escape, false});
    rt.frames(2);
    EXPECT_FALSE(rt.quitRequested());
    EXPECT_EQ(closed, step.closed);
  }
  rt.key({engine::ui::Key::Escape, false});
  EXPECT_TRUE(rt.quitRequested()) << "with the ad gone, Esc quits as the canvas says";
}

}  // namespace
