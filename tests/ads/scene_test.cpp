/*
 * Runs scenes through the runtime frame by frame and judges the ad components by the log lines,
 * component fields and operations that result. Each test gets a runtime of its own from the
 * fixture, registers its scene text unless it uses the game's demo scene, starts the scene by name
 * and then advances frames. Frames are the clock here, so delays are checked as frame counts and
 * not as wall time. The log gathers in the fixture's list for as long as the runtime lives, so a
 * test that starts several scenes has to empty it in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "ads/Demo.h"
#include "ads/ThreadSaveExecutor.h"
#include "platform/host.h"
#include "scene_runtime.h"

namespace {

using adstest::Stamped;
using marbles::ThreadSaveExecutor;

// The demo scene from the game's scene files, with the network it configures itself.
class AdsSceneTest : public ::testing::Test, protected adstest::SceneRuntime {};

TEST_F(AdsSceneTest, DemoSceneShowsEveryKindWithTheNetworksDelays) {
  ASSERT_TRUE(rt->start("AdsDemo"));
  // At 60 frames a second this is 15 s of scene time. It has to outlast the last expected line,
  // the app open ad loading again after it was dismissed; a shorter run would cut the list off.
  rt->frames(900);
  std::vector<std::string> texts;
  for (const Stamped& s : lines) {
    EXPECT_NE(s.level, platform::LogLevel::Error) << s.text;
    texts.push_back(s.text);
  }
  // The whole log is compared, so an extra, missing or moved line fails. The order also pins the
  // reloads: the interstitial, rewarded and app open ads each load a second time after closing,
  // and the rewarded reload lands after the banner is already shown.
  const std::vector<std::string> expected = {
      "AdManager.Initialize",
      "AdapterAdMob.Initialize",
      "AdapterAdMob.OnInitialized",
      "AdapterAdMob.AdapterReady: Adapter=SimulatedMediationA",
      "AdapterAdMob.AdapterNotReady: Adapter=SimulatedMediationB",
      "AdapterAdMob.OnBannerLoaded: MediationAdapter=SimulatedMediationB",
      "AdapterAdMob.OnInterstitialLoaded: MediationAdapter=SimulatedMediationA",
      "AdapterAdMob.OnRewardedAdLoaded: MediationAdapter=SimulatedMediationA",
      "AdapterAdMob.OnAppOpenAdLoaded",
      "AdManager.ShowInterstitial: Provider=AdMob",
      "AdapterAdMob.ShowInterstitial",
      "AdapterAdMob.OnInterstitialOpened",
      "AdapterAdMob.OnInterstitialClosed",
      "AdapterAdMob.OnInterstitialLoaded: MediationAdapter=SimulatedMediationA",
      "AdManager.ShowRewarded: Provider=AdMob",
      "AdapterAdMob.ShowRewarded",
      "AdapterAdMob.OnRewardedAdUserEarnedReward: coins / 25.",
      "Reward callback!",
      "AdapterAdMob.OnRewardedAdClosed",
      "AdManager.ShowBanner: Provider=AdMob",
      "AdapterAdMob.ShowBanner",
      "AdapterAdMob.OnRewardedAdLoaded: MediationAdapter=SimulatedMediationA",
      "AdapterAdMob.ShowAppOpen",
      "AdapterAdMob.OnAdDidPresentFullScreenContent",
      "AdapterAdMob.OnAdDidRecordImpression",
      "AdapterAdMob.OnPaidEvent",
      "AdapterAdMob.OnAdDidDismissFullScreenContent",
      "AdapterAdMob.HideBanner",
      "AdapterAdMob.OnAppOpenAdLoaded",
  };
  EXPECT_EQ(texts, expected);
  // The scene's network answers initialization after 0.5 s and the banner 0.8 s later
  // (60 frames a second, plus a frame or two for the queue's drain).
  const struct {
    const char* line;
    std::uint64_t notBefore;
  } stages[] = {
      {"AdapterAdMob.OnInitialized", 30},
      {"AdapterAdMob.OnBannerLoaded: MediationAdapter=SimulatedMediationB", 78},
      {"AdapterAdMob.OnRewardedAdUserEarnedReward: coins / 25.", 6 * 60 + 102},
  };
  // Each window is five frames wide, both ends included: 30 to 34, 78 to 82, and 462 to 466 for
  // the reward. A line that was never logged has frame 0, which is below each lower bound, so it
  // fails here too.
  for (const auto& s : stages) {
    SCOPED_TRACE(s.line);
    EXPECT_GE(frameOf(s.line), s.notBefore);
    EXPECT_LE(frameOf(s.line), s.notBefore + 4);
  }
}

TEST_F(AdsSceneTest, TasksQueuedBeforeASceneLoadRunAfterIt) {
  rt->addScene("Empty", R"({"objects": [{"name": "floor"}]})");
  ASSERT_TRUE(rt->start("Empty"));
  std::vector<std::string> ran;
  ThreadSaveExecutor::Execute([&] { ran.push_back("main"); });
  // Held as an object handle because the old executor is gone by the time it is checked. The
  // handle then tests as false, where a kept raw pointer would dangle.
  const platform::Object before = ThreadSaveExecutor::Instance()->object();
  // Joining at once means the second task is queued before the load is requested and after the
  // first, which fixes the expected order. It also keeps the thread from outliving the locals it
  // captures by reference.
  std::thread([&] { ThreadSaveExecutor::Execute([&] { ran.push_back("foreign"); }); }).join();
  rt->loadScene("Empty");  // takes effect at the next frame, before any drain
  // The first frame swaps the scene and the second leaves time for a drain after it. Both tasks
  // must come out in order, so the queue has to outlive the executor that was there when they were
  // added.
  rt->frames(2);
  EXPECT_EQ(ran, (std::vector<std::string>{"main", "foreign"}));
  ASSERT_NE(ThreadSaveExecutor::Instance(), nullptr);
  EXPECT_FALSE(before) << "the old executor went with its scene";
}

}  // namespace

namespace {

// Of the five adapter entries two are well formed. "bad" has no equals sign, "C=Maybe" has a state
// that is not accepted and "=Ready" has no name, which gives the three errors; A and B are still
// reported. The scene has no AdManager, so a timer calls Initialize on the adapter, and the
// placement loads are off to keep load lines out of the info list.
TEST_F(AdsSceneTest, NetworkFromASceneReportsItsStatusMapAndLeavesOutBadEntries) {
  rt->addScene("Net", R"({"objects": [
    {"name": "net", "components": [{"class": "SimulatedAdNetwork", "fields": {
      "initDelay": 0, "adapters": ["A=Ready", "bad", "B=NotReady", "C=Maybe", "=Ready"]}}]},
    {"name": "ads", "components": [{"class": "AdapterAdMob", "fields": {
      "AndroidPlacements": {"LoadInterstitial": false, "LoadRewarded": false, "LoadBanner": false}}}]},
    {"name": "go", "components": [{"class": "Timer", "fields": {
      "calls": [{"target": "ads", "component": "AdapterAdMob", "operation": "Initialize"}]}}]}
  ]})");
  ASSERT_TRUE(rt->start("Net"));
  rt->frames(5);
  std::vector<std::string> info;
  int errors = 0;
  for (const Stamped& s : lines) {
    if (s.level == platform::LogLevel::Info) info.push_back(s.text);
    if (s.level == platform::LogLevel::Error) ++errors;
  }
  EXPECT_EQ(errors, 3);
  EXPECT_EQ(info, (std::vector<std::string>{"AdapterAdMob.Initialize", "AdapterAdMob.OnInitialized",
                                            "AdapterAdMob.AdapterReady: Adapter=A",
                                            "AdapterAdMob.AdapterNotReady: Adapter=B"}));
}

}  // namespace

namespace {

TEST_F(AdsSceneTest, NetworkWorkerCountOutsideItsRangeIsClampedAndReported) {
  // With 0 and 17 both refused, an accepted count can only lie within 1 to 16; -5 covers a
  // negative number.
  for (const char* workers : {"0", "-5", "17"}) {
    SCOPED_TRACE(workers);
    // One runtime serves all three passes, so without this the second pass would count the first
    // one's error as well.
    lines.clear();
    rt->addScene("Net", std::string(R"({"objects": [{"name": "net", "components": [
      {"class": "SimulatedAdNetwork", "fields": {"workers": )") +
                            workers + "}}]}]}");
    // A bad count costs an error line but not the scene. No frame is run, so the report has to
    // come while the scene starts.
    ASSERT_TRUE(rt->start("Net"));
    std::vector<std::string> errors;
    for (const Stamped& s : lines)
      if (s.level == platform::LogLevel::Error) errors.push_back(s.text);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("workers"), std::string::npos);
  }
}

}  // namespace

namespace {

// Every scene field of the ad components, set by its name in a scene file, reaches the
// component; every bindable operation is found by its name.
TEST_F(AdsSceneTest, EveryAdFieldAndOperationLoadsByItsName) {
  // Nearly every string value is distinct, so a value that lands in the wrong platform's or
  // placement's field shows up below. The adapter paths name children that stand later in the text
  // than the manager referring to them.
  rt->addScene("All", R"({"objects": [
    {"name": "ads", "components": [{"class": "AdManager", "fields": {
      "Adapters": ["ads/admob", "ads/is", "ads/ca", "ads/vu"], "AutoInitialize": false,
      "WaterfallInterstitial": ["I"], "WaterfallRewarded": ["R"], "WaterfallBanner": ["B"],
      "UseAdMob": true, "UseIronSource": true, "UseCorvidAds": true, "UseVungle": true,
      "UseRemoteWaterfall": true, "FetchRemoteConfig": false}}],
     "children": [
      {"name": "admob", "components": [{"class": "AdapterAdMob", "fields": {
        "AndroidKey": "ak", "IOSKey": "ik", "BannerPosition": "Top",
        "AndroidPlacements": {"LoadInterstitial": false, "Interstitial": "ai", "LoadRewarded": false,
                              "Rewarded": "ar", "LoadBanner": false, "Banner": "ab"},
        "IOSPlacements": {"LoadInterstitial": false, "Interstitial": "ii", "LoadRewarded": false,
                          "Rewarded": "ir", "LoadBanner": false, "Banner": "ib"},
        "AndroidAppOpen": {"Load": true, "PlacementId": "ao"},
        "IOSAppOpen": {"Load": true, "PlacementId": "io"}}}]},
      {"name": "is", "components": [{"class": "AdapterIronSource", "fields": {"AndroidKey": "k1", "IOSKey": "k2",
        "AndroidPlacements": {"Banner": "b1"}, "IOSPlacements": {"Banner": "b2"}}}]},
      {"name": "ca", "components": [{"class": "AdapterCorvidAds", "fields": {"AndroidKey": "k3"}}]},
      {"name": "vu", "components": [{"class": "AdapterVungle", "fields": {"AndroidKey": "k4"}}]}]},
    {"name": "light", "components": [{"class": "Image"}]},
    {"name": "demo", "components": [{"class": "Demo", "fields": {"AdManager": "ads", "StatusInterstitial": "light"}}]},
    {"name": "queue", "components": [{"class": "ThreadSaveExecutor"}]}
  ]})");
  ASSERT_TRUE(rt->start("All"));
  for (const Stamped& s : lines) EXPECT_NE(s.level, platform::LogLevel::Error) << s.text;

  marbles::AdManager* m = marbles::AdManager::Instance();
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->Adapters.size(), 4u);
  std::vector<std::string> adapterClasses;
  // A reference that was not resolved still takes a slot, so the size check alone would miss it.
  // It is listed as "(unset)" and fails the comparison instead of being dereferenced.
  for (auto& a : m->Adapters) adapterClasses.push_back(a ? a->ClassName() : "(unset)");
  EXPECT_EQ(adapterClasses,
            (std::vector<std::string>{"AdapterAdMob", "AdapterIronSource", "AdapterCorvidAds", "AdapterVungle"}));
  EXPECT_FALSE(m->AutoInitialize);
  EXPECT_EQ(m->WaterfallInterstitial, (std::vector<std::string>{"I"}));
  EXPECT_EQ(m->WaterfallRewarded, (std::vector<std::string>{"R"}));
  EXPECT_EQ(m->WaterfallBanner, (std::vector<std::string>{"B"}));
  EXPECT_TRUE(m->UseAdMob && m->UseIronSource && m->UseCorvidAds && m->UseVungle && m->UseRemoteWaterfall);
  EXPECT_FALSE(m->FetchRemoteConfig);

  marbles::AdapterAdMob* a = marbles::AdapterAdMob::Instance();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->AndroidKey, "ak");
  EXPECT_EQ(a->IOSKey, "ik");
  EXPECT_EQ(a->BannerPosition, platform::ads::BannerAnchor::Top);
  const marbles::Placements& ap = a->AndroidPlacements;
  const marbles::Placements& ip = a->IOSPlacements;
  EXPECT_FALSE(ap.LoadInterstitial || ap.LoadRewarded || ap.LoadBanner || ip.LoadInterstitial || ip.LoadRewarded ||
               ip.LoadBanner);
  // Joined so that one comparison covers three fields: "ai", "ar" and "ab" give "aiarab", and a
  // swapped or empty field changes the result.
  EXPECT_EQ(ap.Interstitial + ap.Rewarded + ap.Banner, "aiarab");
  EXPECT_EQ(ip.Interstitial + ip.Rewarded + ip.Banner, "iiirib");
  EXPECT_TRUE(a->AndroidAppOpen.Load && a->IOSAppOpen.Load);
  EXPECT_EQ(a->AndroidAppOpen.PlacementId + a->IOSAppOpen.PlacementId, "aoio");
  marbles::AdAdapter& is = *m->Adapters[1];
  EXPECT_EQ(is.AndroidKey + is.IOSKey + is.AndroidPlacements.Banner + is.IOSPlacements.Banner, "k1k2b1b2");

  // The operations are really invoked, in the order listed. Where a list has Initialize it stands
  // first, so the requests and shows after it reach a component already told to initialize.
  const struct {
    platform::Component* component;
    std::vector<const char*> operations;
  } bindable[] = {
      {m, {"Initialize", "ShowInterstitial", "ShowBanner", "HideBanner"}},
      {a,
       {"Initialize", "ShowInterstitial", "ShowBanner", "HideBanner", "RequestInterstitial", "RequestRewardedAd",
        "RequestBanner", "RequestAppOpen", "ShowAppOpen"}},
      {&is, {"Initialize", "ShowInterstitial", "ShowBanner", "HideBanner"}},
      {platform::host().findByName("demo")->find<marbles::Demo>(),
       {"UpdateStatus", "ShowInterstitial", "ShowRewarded", "ShowBanner"}},
  };
  for (const auto& b : bindable)
    for (const char* op : b.operations) EXPECT_TRUE(rt->invoke(*b.component, op)) << op;
  EXPECT_NE(ThreadSaveExecutor::Instance(), nullptr) << "a scene's executor becomes the instance when it loads";
}

}  // namespace
