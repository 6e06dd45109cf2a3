// Adapters leaving the scene while SDK callbacks are in flight.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdapterAdMob.h"
#include "ads/ThreadSaveExecutor.h"
#include "ads_fixture.h"
#include "platform/host.h"

namespace {

using adstest::HeldSdk;
using marbles::AdapterAdMob;
using marbles::AdManager;
using marbles::ThreadSaveExecutor;
namespace pa = platform::ads;

class LifetimeTest : public adstest::AdsTest {
 protected:
  static void bannerOnly(AdapterAdMob& a) {
    a.AndroidPlacements.LoadInterstitial = false;
    a.AndroidPlacements.LoadRewarded = false;
    a.AndroidPlacements.Banner = "b";
  }
};

TEST_F(LifetimeTest, CallbackArrivingWhileTheObjectLeavesTheSceneCreatesNoBanner) {
  network_.reset();
  HeldSdk sdk;
  pa::installSdk(&sdk);
  AdapterAdMob& a = make<AdapterAdMob>("admob", bannerOnly);
  a.Initialize();
  a.Initialize();  // a second initialization before the first answered: two completions
  ASSERT_EQ(sdk.completions.size(), 2u);
  sdk.complete(0);
  ASSERT_EQ(sdk.bannerCount(), 1u);
  // The second completion arrives on an SDK thread while the adapter destroys its banner.
  sdk.banners[0]->onDestroy = [&] { sdk.complete(1); };
  a.self().destroy();
  runtime_->frames(2);
  pa::installSdk(nullptr);
  EXPECT_EQ(sdk.banners[0]->destroyed, 1);
  EXPECT_EQ(sdk.bannerCount(), 1u) << "a callback after the object left created a banner nobody destroys";
  EXPECT_EQ(log_.info("AdapterAdMob.OnInitialized").size(), 1u);
}

TEST_F(LifetimeTest, AdapterWhoseObjectNeverBecameActiveDestroysItsBannerWithIt) {
  platform::Object o = runtime_->create("off");
  o->setActive(false);
  auto& a = static_cast<AdapterAdMob&>(o->attach(std::make_unique<AdapterAdMob>()));  // not loaded
  bannerOnly(a);
  a.Initialize();  // as a manager does for every adapter of its list
  step(1);
  ASSERT_EQ(network().calls(),
            (std::vector<std::string>{"initialize", "Banner.create:b", "Banner.load:b", "Banner.hide:b"}));
  network().clearCalls();
  o->destroy();
  runtime_->frame();
  EXPECT_EQ(network().calls(), (std::vector<std::string>{"Banner.destroy:b"}));
}

// A callback's lines queued just before its adapter's scene is unloaded are still written
// after the load, in the order queued.
TEST_F(LifetimeTest, LinesQueuedBeforeASceneLoadAreWrittenAfterIt) {
  runtime_->addScene("Ads", R"({"objects": [{"name": "admob", "components": [{"class": "AdapterAdMob", "fields": {
    "AndroidPlacements": {"LoadInterstitial": false, "LoadRewarded": false, "LoadBanner": false}}}]}]})");
  runtime_->addScene("Empty", R"({"objects": [{"name": "floor"}]})");
  ASSERT_TRUE(runtime_->start("Ads"));
  AdapterAdMob::Instance()->Initialize();
  network().advance(1);  // the completion runs on a worker and queues its lines
  ThreadSaveExecutor::Execute([] { platform::logInfo("queued last"); });
  runtime_->loadScene("Empty");  // takes effect at the next frame, before the drain
  EXPECT_EQ(log_.info(), (std::vector<std::string>{"AdapterAdMob.Initialize"}));
  runtime_->frames(2);
  EXPECT_EQ(AdapterAdMob::Instance(), nullptr) << "the adapter went with its scene";
  EXPECT_EQ(log_.info(), (std::vector<std::string>{"AdapterAdMob.Initialize", "AdapterAdMob.OnInitialized",
                                                   "AdapterAdMob.AdapterReady: Adapter=SimA",
                                                   "AdapterAdMob.AdapterNotReady: Adapter=SimB", "queued last"}));
  for (const adstest::Line& l : log_.lines()) EXPECT_EQ(l.thread, mainThread_) << l.text;
}

// Scene loads replace the manager and its adapter while a network answers from four workers
// at once. Every line still reaches the log on the main thread, no error is logged, no task
// is lost, and every banner view an adapter created is destroyed with it.
TEST_F(LifetimeTest, SceneLoadsWhileCallbacksAreInFlight) {
  engine::ads_sdk::NetworkConfig config = adstest::testConfig();
  config.initDelay = 0.01;
  config.loadDelay = 0.01;
  config.showDelay = 0.01;
  config.viewSeconds = 0.02;
  network_ = std::make_unique<engine::ads_sdk::ScopedNetwork>(config, engine::ads_sdk::Delivery::Async, 4);
  runtime_->addScene("Ads", R"({"objects": [
    {"name": "ads", "components": [{"class": "AdManager", "fields": {"Adapters": ["ads/admob"]}}],
     "children": [{"name": "admob", "components": [{"class": "AdapterAdMob", "fields": {
       "AndroidPlacements": {"Interstitial": "i", "Rewarded": "r", "Banner": "b"},
       "AndroidAppOpen": {"Load": true, "PlacementId": "o"}}}]}]}
  ]})");
  runtime_->addScene("Empty", R"({"objects": [{"name": "floor"}]})");
  const auto frame = [&] {
    network().advance(0.01);
    runtime_->frame();
    if (AdManager* m = AdManager::Instance()) {
      if (m->IsReadyInterstitial()) m->ShowInterstitial();
      if (m->IsReadyRewarded()) m->ShowRewarded([](marbles::AdAdapter*) {});
      if (m->IsReadyBanner()) m->ShowBanner();
    }
    if (AdapterAdMob* a = AdapterAdMob::Instance(); a && a->IsReadyAppOpen()) a->ShowAppOpen();
  };
  const auto answered = [] {
    AdapterAdMob* a = AdapterAdMob::Instance();
    return a && a->Initialized();
  };
  ASSERT_TRUE(runtime_->start("Ads"));
  // Most scenes are replaced after seven frames, whatever the workers have delivered by then.
  // Every fourth one stays until the network has answered it (the workers may be starved of
  // CPU for a while), so that completions also reach live adapters and their loads and shows
  // are in flight at the next load.
  int answeredScenes = 0;
  for (int scene = 0; scene < 86; ++scene) {
    if (scene > 0) runtime_->loadScene("Ads");
    for (int f = 0; f < 7; ++f) frame();
    if (scene % 4 == 1) {
      ASSERT_TRUE(testsupport::pumpUntil(answered, frame)) << "scene " << scene << ": the network never answered";
      ++answeredScenes;
    }
  }
  runtime_->loadScene("Empty");
  runtime_->frame();
  const std::vector<std::string> calls = network().calls();
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "Banner.create:b"),
            std::count(calls.begin(), calls.end(), "Banner.destroy:b"));
  network_.reset();  // joins the workers: nothing is in flight any more
  runtime_->frames(2);
  EXPECT_EQ(ThreadSaveExecutor::Pending(), 0u);
  EXPECT_TRUE(log_.at(platform::LogLevel::Error).empty());
  EXPECT_GE(log_.info("AdapterAdMob.OnInitialized").size(), static_cast<std::size_t>(answeredScenes));
  for (const adstest::Line& l : log_.lines()) ASSERT_EQ(l.thread, mainThread_) << l.text;
}

}  // namespace
