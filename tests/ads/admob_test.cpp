/*
 * Drives one ad adapter, and at the end four at once, against a simulated ad network and checks
 * what it logs, which SDK calls it makes and when each ad kind counts as ready. Time moves only
 * when a test advances the network's clock: initialization takes 1 second, a load 2, a show 1 and
 * viewing 3, so the step sizes below follow those delays. Callbacks run on worker threads and
 * queue their log lines, which appear only once frames run on the main thread. Readiness partly
 * rests on process-wide flags, so tests that loop over cases with the simulated network reset the
 * ad state before each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdapterAdMob.h"
#include "ads_fixture.h"

namespace {

using engine::ads_sdk::AdKind;
using engine::ads_sdk::Outcome;
using marbles::AdapterAdMob;
using platform::LogLevel;

class AdMobTest : public adstest::AdsTest {
 protected:
  // An adapter with placement ids "<prefix>-int", "-rew", "-ban", "-app"; edit adjusts the
  // fields before the adapter is attached.
  AdapterAdMob& admob(const std::string& prefix = "p", std::function<void(AdapterAdMob&)> edit = {}) {
    // The object is named after the prefix too, and tests that need separate adapters or call
    // counts give each its own prefix.
    return make<AdapterAdMob>("admob-" + prefix, [&](AdapterAdMob& a) {
      a.AndroidPlacements.Interstitial = prefix + "-int";
      a.AndroidPlacements.Rewarded = prefix + "-rew";
      a.AndroidPlacements.Banner = prefix + "-ban";
      a.AndroidAppOpen.PlacementId = prefix + "-app";
      // Runs last, so a test can override the ids set above. The default edit is an empty
      // std::function, and calling that would throw, hence the test.
      if (edit) edit(a);
    });
  }
  // Initializes and lets the SDK complete it and every first load.
  AdapterAdMob& loaded(const std::string& prefix = "p", std::function<void(AdapterAdMob&)> edit = {}) {
    AdapterAdMob& a = admob(prefix, std::move(edit));
    a.Initialize();
    // Loads are requested only when initialization completes, so the 2 seconds of loading are
    // counted from the end of this step.
    step(1);  // initialization completes
    step(2);  // first loads complete
    return a;
  }
  // The prefix keeps callback lines, OnInitialized among them, and leaves out the lines written by
  // the adapter's own calls, such as Initialize or ShowBanner, as well as AdapterReady and
  // AdapterNotReady.
  std::vector<std::string> callbackLines() const { return log_.info("AdapterAdMob.On"); }
  int count(const std::string& call) const {
    // The fixture's network() is not const, so the cast lets this const helper read the call list.
    // Entries are compared whole, so a count covers one call on one placement id.
    auto calls = const_cast<AdMobTest*>(this)->network().calls();
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
  }
};

TEST_F(AdMobTest, InitializationRequestsTheEnabledKindsInOrderThenLogsTheStatusMap) {
  struct Case {
    const char* name;
    std::function<void(AdapterAdMob&)> edit;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"default placements: interstitial, rewarded, hidden banner, no app-open",
       {},
       {"initialize", "Interstitial.create:a-int", "Interstitial.load:a-int", "Rewarded.create:a-rew",
        "Rewarded.load:a-rew", "Banner.create:a-ban", "Banner.load:a-ban", "Banner.hide:a-ban"}},
      {"rewarded and app-open only",
       [](AdapterAdMob& a) {
         // The rewarded kind stays enabled by default, so turning these two off and app-open on
         // leaves exactly two kinds to request.
         a.AndroidPlacements.LoadInterstitial = false;
         a.AndroidPlacements.LoadBanner = false;
         a.AndroidAppOpen.Load = true;
       },
       {"initialize", "Rewarded.create:a-rew", "Rewarded.load:a-rew", "AppOpen.load:a-app"}},
      {"nothing enabled",
       [](AdapterAdMob& a) { a.AndroidPlacements = {false, "", false, "", false, ""}; },
       {"initialize"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the reset and the clearing below; otherwise late callbacks of the previous
    // case could add lines or calls to this one.
    step(100);  // the previous case plays out
    adstest::resetAds();
    network().clearCalls();
    log_.clear();
    AdapterAdMob& a = admob("a", c.edit);
    a.Initialize();
    EXPECT_EQ(log_.info(), (std::vector<std::string>{"AdapterAdMob.Initialize"})) << "written at once";
    EXPECT_FALSE(a.Initialized());
    // Half of the 1-second initialization delay: the SDK has been asked to initialize, but no ad
    // may be requested yet. The second half completes it and sends the requests.
    step(0.5);
    EXPECT_EQ(network().calls(), (std::vector<std::string>{"initialize"}));
    step(0.5);
    EXPECT_TRUE(a.Initialized());
    EXPECT_EQ(network().calls(), c.calls);
    // SimA and SimB come from the fixture's configuration, one ready and one not, so both kinds of
    // status line are covered.
    EXPECT_EQ(log_.info(), (std::vector<std::string>{"AdapterAdMob.Initialize", "AdapterAdMob.OnInitialized",
                                                     "AdapterAdMob.AdapterReady: Adapter=SimA",
                                                     "AdapterAdMob.AdapterNotReady: Adapter=SimB"}));
    log_.clear();
    network().clearCalls();
    a.Initialize();
    EXPECT_TRUE(log_.info().empty()) << "a second Initialize after completion does nothing";
    EXPECT_TRUE(network().calls().empty());
  }
}

TEST_F(AdMobTest, StatusMapStatesBeyondReadyAndNotReadyWriteNothing) {
  auto config = adstest::testConfig();
  // The cast gives a state that is neither Ready nor NotReady. Odd stands before SimA, so the
  // expected SimA line also shows that an unknown state is passed over without ending the walk
  // through the map.
  config.adapters = {{"Odd", static_cast<platform::ads::InitializationState>(7)},
                     {"SimA", platform::ads::InitializationState::Ready}};
  network().configure(config);
  admob("a", [](AdapterAdMob& a) { a.AndroidPlacements = {false, "", false, "", false, ""}; }).Initialize();
  step(1);
  EXPECT_EQ(log_.info(), (std::vector<std::string>{"AdapterAdMob.Initialize", "AdapterAdMob.OnInitialized",
                                                   "AdapterAdMob.AdapterReady: Adapter=SimA"}));
}

TEST_F(AdMobTest, SecondInitializeBeforeCompletionRunsTheCompletionStepsTwice) {
  AdapterAdMob& a = admob("a", [](AdapterAdMob& x) { x.AndroidPlacements.LoadRewarded = false; });
  a.Initialize();
  // The initialized flag is set only on completion, so this call is not turned away as a repeat.
  // Both completions then arrive in the same step and each requests the enabled kinds.
  a.Initialize();
  step(1);
  EXPECT_EQ(log_.info("AdapterAdMob.Initialize").size(), 2u);
  EXPECT_EQ(log_.info("AdapterAdMob.OnInitialized").size(), 2u);
  EXPECT_EQ(count("initialize"), 2);
  EXPECT_EQ(count("Interstitial.create:a-int"), 1) << "the interstitial object is reused";
  // One object is created but loaded twice, once for each completion, whereas the banner below
  // gets a new view each time.
  EXPECT_EQ(count("Interstitial.load:a-int"), 2);
  EXPECT_EQ(count("Banner.create:a-ban"), 2) << "each banner request creates a view";
}

TEST_F(AdMobTest, LoadOutcomesAreLoggedAndAFailureLeavesTheKindNotReadyForGood) {
  struct Case {
    AdKind kind;
    bool fill;
    const char* mediation;
    const char* line;
    bool ready;
  };
  const Case cases[] = {
      {AdKind::Interstitial, true, "com.sim.Mediated",
       "AdapterAdMob.OnInterstitialLoaded: MediationAdapter=com.sim.Mediated", true},
      {AdKind::Interstitial, false, "", "AdapterAdMob.OnInterstitialFailedToLoad: Error=E0", false},
      {AdKind::Rewarded, true, "", "AdapterAdMob.OnRewardedAdLoaded: MediationAdapter=", true},
      {AdKind::Rewarded, false, "", "AdapterAdMob.OnRewardedAdFailedToLoad: Error=E1", false},
      {AdKind::Banner, true, "com.sim.B", "AdapterAdMob.OnBannerLoaded: MediationAdapter=com.sim.B", true},
      {AdKind::Banner, false, "", "AdapterAdMob.OnBannerFailedToLoad: Error=E2", false},
      {AdKind::AppOpen, true, "", "AdapterAdMob.OnAppOpenAdLoaded", true},
      {AdKind::AppOpen, false, "", "AdapterAdMob.OnAppOpenAdFailedToLoad: Error=E3", false},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Calls are not cleared between cases, so a prefix of its own for each case keeps the load
    // count at the end free of earlier cases.
    const std::string prefix = "c" + std::to_string(i);
    const std::string kind = engine::ads_sdk::kindName(c.kind);
    SCOPED_TRACE(kind + (c.fill ? " fills" : " fails"));
    adstest::resetAds();
    log_.clear();
    // The suffixes must match those that admob() assigns, or the outcome would be set for a
    // placement the adapter never requests.
    const std::string placement = prefix + (c.kind == AdKind::Interstitial ? "-int"
                                            : c.kind == AdKind::Rewarded   ? "-rew"
                                            : c.kind == AdKind::Banner     ? "-ban"
                                                                           : "-app");
    Outcome o;
    o.fill = c.fill;
    // Cases come in pairs of one fill and one failure, so i / 2 numbers the kinds: cases 2 and 3
    // are the rewarded pair and both get E1.
    o.error = "E" + std::to_string(i / 2);
    o.mediationAdapter = c.mediation;
    network().setOutcome(c.kind, placement, o);
    // Only the kind under test is enabled, so exactly one callback line follows OnInitialized.
    AdapterAdMob& a = admob(prefix, [&](AdapterAdMob& x) {
      x.AndroidPlacements.LoadInterstitial = c.kind == AdKind::Interstitial;
      x.AndroidPlacements.LoadRewarded = c.kind == AdKind::Rewarded;
      x.AndroidPlacements.LoadBanner = c.kind == AdKind::Banner;
      x.AndroidAppOpen.Load = c.kind == AdKind::AppOpen;
    });
    a.Initialize();
    step(1);
    step(2);
    auto lines = callbackLines();
    lines.erase(lines.begin());  // OnInitialized
    EXPECT_EQ(lines, (std::vector<std::string>{c.line}));
    const bool ready = c.kind == AdKind::Interstitial ? a.IsReadyInterstitial()
                       : c.kind == AdKind::Rewarded   ? a.IsReadyRewarded()
                       : c.kind == AdKind::Banner     ? a.IsReadyBanner()
                                                      : a.IsReadyAppOpen();
    EXPECT_EQ(ready, c.ready);
    // Ample time for a retry to show itself; the count must still be the single first load.
    step(100);
    EXPECT_EQ(count(kind + ".load:" + placement), 1) << "no load is retried";
    ++i;
  }
}

// What one show leads to, and whether the kind is requested again.
TEST_F(AdMobTest, ShowCloseAndReloadPolicy) {
  struct Case {
    const char* name;
    std::function<void(AdapterAdMob&)> edit;
    std::function<void(AdapterAdMob&)> show;
    std::function<bool(AdapterAdMob&)> ready;
    std::vector<std::string> lines;  // callback lines after the show, up to the reload
    const char* load;                // the SDK call that loads the kind
    int loads;                       // loads of the kind after the show has played out
  };
  // App-open loading is off by default, so its case has to switch it on before the adapter
  // initializes.
  const auto appOpen = [](AdapterAdMob& a) { a.AndroidAppOpen.Load = true; };
  const Case cases[] = {
      {"interstitial closed: reloads the same object",
       {},
       [](AdapterAdMob& a) { a.ShowInterstitial(); },
       [](AdapterAdMob& a) { return a.IsReadyInterstitial(); },
       {"AdapterAdMob.OnInterstitialOpened", "AdapterAdMob.OnInterstitialClosed",
        "AdapterAdMob.OnInterstitialLoaded: MediationAdapter="},
       "Interstitial.load:p-int",
       2},
      {"rewarded closed: reloads",
       {},
       [](AdapterAdMob& a) { a.ShowRewarded([] { platform::logInfo("completion"); }); },
       [](AdapterAdMob& a) { return a.IsReadyRewarded(); },
       {"AdapterAdMob.OnRewardedAdUserEarnedReward: coins / 10.", "AdapterAdMob.OnRewardedAdClosed",
        "AdapterAdMob.OnRewardedAdLoaded: MediationAdapter="},
       "Rewarded.load:p-rew",
       2},
      {"app-open dismissed: reloads",
       appOpen,
       [](AdapterAdMob& a) { a.ShowAppOpen(); },
       [](AdapterAdMob& a) { return a.IsReadyAppOpen(); },
       {"AdapterAdMob.OnAdDidPresentFullScreenContent", "AdapterAdMob.OnAdDidRecordImpression",
        "AdapterAdMob.OnPaidEvent", "AdapterAdMob.OnAdDidDismissFullScreenContent", "AdapterAdMob.OnAppOpenAdLoaded"},
       "AppOpen.load:p-app",
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Lets the previous case's show and reload finish before its state and recorded calls are
    // cleared.
    step(100);
    adstest::resetAds();
    network().clearCalls();
    AdapterAdMob& a = loaded("p", c.edit);
    ASSERT_TRUE(c.ready(a));
    log_.clear();
    c.show(a);
    // Only the line of the Show call itself is there, since callbacks wait for the clock and then
    // for a frame. The rewarded completion has not run yet either.
    EXPECT_EQ(log_.info().size(), 1u) << "the show's own line is written at once";
    step(1);  // on screen
    EXPECT_FALSE(c.ready(a));
    step(3);  // closed or dismissed: the reload starts
    EXPECT_FALSE(c.ready(a)) << "not ready until the new load completes";
    // One load from loaded() and one started by the close. The reload then needs its own 2
    // seconds, which the next step gives it.
    EXPECT_EQ(count(c.load), 2);
    step(2);
    EXPECT_TRUE(c.ready(a));
    // The rewarded case also logs "completion", but callbackLines() drops it because it lacks the
    // adapter's prefix.
    EXPECT_EQ(callbackLines(), c.lines);
    step(100);
    // With no further show the count stays at 2, so a completed reload does not set off another.
    EXPECT_EQ(count(c.load), c.loads);
  }
}

TEST_F(AdMobTest, RewardLineComesBeforeTheCompletionInTheSameDrain) {
  Outcome o;
  o.rewardType = "gems";
  o.rewardAmount = 2.5;
  network().setOutcome(AdKind::Rewarded, "", o);
  AdapterAdMob& a = loaded();
  log_.clear();
  int runs = 0;
  a.ShowRewarded([&] {
    ++runs;
    platform::logInfo("completion");
  });
  // Advances the clock without running frames, unlike step(), so the whole show of 1 + 3 = 4
  // seconds is over while its lines are still queued. That lets the next check prove the
  // completion does not run on the worker.
  network().advance(4);  // shown, reward earned and closed, all on the worker
  EXPECT_EQ(runs, 0);
  runtime_->frames(2);
  EXPECT_EQ(runs, 1);
  // Although the ad had already closed before the drain, the queue keeps the order: reward line,
  // completion, then the close.
  EXPECT_EQ(log_.info(), (std::vector<std::string>{"AdapterAdMob.ShowRewarded",
                                                   "AdapterAdMob.OnRewardedAdUserEarnedReward: gems / 2.5.",
                                                   "completion", "AdapterAdMob.OnRewardedAdClosed"}));
  // More time and frames must not run the completion a second time.
  step(100);
  EXPECT_EQ(runs, 1);
}

TEST_F(AdMobTest, AppOpenThatFailsToShowIsDroppedAndRequestedAgain) {
  Outcome o;
  o.presentFails = true;
  o.presentError = "Busy.";
  network().setOutcome(AdKind::AppOpen, "", o);
  AdapterAdMob& a = loaded("p", [](AdapterAdMob& x) { x.AndroidAppOpen.Load = true; });
  ASSERT_TRUE(a.IsReadyAppOpen());
  log_.clear();
  a.ShowAppOpen();
  // The show delay of 1 second is enough for the failure to arrive; there is no viewing time to
  // wait for.
  step(1);
  EXPECT_EQ(callbackLines(),
            (std::vector<std::string>{"AdapterAdMob.OnAdFailedToPresentFullScreenContent: Error=Busy."}));
  // The failed ad is released and its replacement already requested, so for the next 2 seconds the
  // adapter holds no app-open ad.
  EXPECT_FALSE(a.AppOpenAd);
  EXPECT_EQ(count("AppOpen.load:p-app"), 2);
  // The outcome set above makes showing fail, not loading, so the second load succeeds and the
  // kind is ready again.
  step(2);
  EXPECT_TRUE(a.IsReadyAppOpen());
}

TEST_F(AdMobTest, BannerIsReadyFromItsFirstLoadShownHiddenAndDestroyedWithItsObject) {
  AdapterAdMob& a = admob();
  EXPECT_FALSE(a.IsReadyBanner());
  a.Initialize();
  step(1);
  EXPECT_EQ(network().visibleBanners(), 0) << "hidden at once after the load request";
  step(2);
  EXPECT_TRUE(a.IsReadyBanner()) << "ready while hidden";
  log_.clear();
  a.ShowBanner();
  EXPECT_EQ(network().visibleBanners(), 1);
  network().tapBanners();
  // Moves the clock by nothing but still runs the two frames that drain queued lines. The 3
  // seconds after it let the close arrive before HideBanner, as the expected order requires.
  step(0);
  step(3);
  a.HideBanner();
  EXPECT_EQ(network().visibleBanners(), 0);
  EXPECT_EQ(log_.info(), (std::vector<std::string>{"AdapterAdMob.ShowBanner", "AdapterAdMob.OnBannerOpening",
                                                   "AdapterAdMob.OnBannerClosed", "AdapterAdMob.HideBanner"}));
  // Cleared so that the destroy call is the only one left to compare.
  network().clearCalls();
  a.self().destroy();
  runtime_->frame();
  EXPECT_EQ(network().calls(), (std::vector<std::string>{"Banner.destroy:p-ban"}));
  // The loaded flag belongs to the class rather than to one adapter, so it outlives the object
  // whose banner set it.
  EXPECT_TRUE(AdapterAdMob::BannerLoaded());

  // A later adapter reads the process-wide flag, though it has no banner view of its own.
  AdapterAdMob& later = admob("q");
  EXPECT_TRUE(later.IsReadyBanner());
  EXPECT_FALSE(later.IsReadyInterstitial());
  log_.clear();
  later.ShowBanner();
  later.HideBanner();
  later.ShowInterstitial();
  later.ShowRewarded([] {});
  later.ShowAppOpen();
  // Each call writes its own line even with nothing to show, and none of them logs an error or
  // runs a callback.
  EXPECT_EQ(log_.info(), (std::vector<std::string>{"AdapterAdMob.ShowBanner", "AdapterAdMob.HideBanner",
                                                   "AdapterAdMob.ShowInterstitial", "AdapterAdMob.ShowRewarded",
                                                   "AdapterAdMob.ShowAppOpen"}));
  EXPECT_TRUE(log_.at(LogLevel::Error).empty());
}

// The scene's banner position reaches the SDK with the banner request; bottom by default.
TEST_F(AdMobTest, BannerIsCreatedAtTheScenesPosition) {
  struct Case {
    const char* fields;
    platform::ads::BannerAnchor anchor;
  };
  const Case cases[] = {
      {R"({"AndroidPlacements": {"Banner": "b"}})", platform::ads::BannerAnchor::Bottom},
      {R"({"AndroidPlacements": {"Banner": "b"}, "BannerPosition": "Top"})", platform::ads::BannerAnchor::Top},
  };
  // The simulated network goes first because each case installs an SDK of its own that records the
  // anchors.
  network_.reset();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    adstest::HeldSdk sdk;
    platform::ads::installSdk(&sdk);
    runtime_->addScene("Banner", std::string(R"({"objects": [{"name": "admob", "components": [
      {"class": "AdapterAdMob", "fields": )") +
                                     c.fields + "}]}]}");
    ASSERT_TRUE(runtime_->start("Banner"));
    AdapterAdMob* a = AdapterAdMob::Instance();
    ASSERT_NE(a, nullptr);
    // Called directly, without Initialize, because HeldSdk holds initialization back until a test
    // delivers it. The single recorded anchor also shows that one request creates one view.
    a->RequestBanner();
    EXPECT_EQ(sdk.anchors, (std::vector<platform::ads::BannerAnchor>{c.anchor}));
    runtime_->loadScene("Banner");
    runtime_->frame();  // the adapter leaves with its scene, while its SDK is still installed
    // The SDK object is local to this iteration, so it has to be uninstalled before it goes out of
    // scope and leaves a dangling pointer.
    platform::ads::installSdk(nullptr);
  }
}

TEST_F(AdMobTest, CallbackLinesAreWrittenOnTheMainThreadAtTheNextDrainOnly) {
  AdapterAdMob& a = admob("p", [](AdapterAdMob& x) { x.AndroidAppOpen.Load = true; });
  a.Initialize();
  // Taken after Initialize, whose own line is written at once and so is already counted.
  const std::size_t before = log_.lines().size();
  // The clock is advanced directly because step() would run frames and drain the queue before the
  // checks below.
  network().advance(1);
  network().advance(2);
  EXPECT_TRUE(a.Initialized()) << "the flag is set on the callback's thread";
  EXPECT_TRUE(a.IsReadyInterstitial());
  EXPECT_EQ(log_.lines().size(), before) << "no line before the queue drains";
  runtime_->frames(2);
  const auto lines = log_.lines();
  // Seven lines: OnInitialized, one status line each for SimA and SimB, and one loaded line for
  // each of the four kinds, app-open having been switched on.
  EXPECT_EQ(lines.size(), before + 7);
  for (const adstest::Line& l : lines) EXPECT_EQ(l.thread, mainThread_) << l.text;
}

TEST_F(AdMobTest, CallbacksAfterTheAdapterIsDestroyedDoNothing) {
  AdapterAdMob& a = admob();
  a.Initialize();
  step(1);  // loads are in flight
  a.self().destroy();
  runtime_->frame();
  log_.clear();
  // Longer than the 2 seconds a load takes, so the pending callbacks do come in after the adapter
  // has gone.
  step(10);
  EXPECT_TRUE(callbackLines().empty());
  // A late callback must leave the process-wide flag alone as well as the log, or a later adapter
  // would see an ad that no longer exists.
  EXPECT_FALSE(AdapterAdMob::InterstitialLoaded());
  EXPECT_TRUE(log_.at(LogLevel::Error).empty());
}

TEST_F(AdMobTest, WithoutAnSdkNothingFails) {
  // Dropping the network leaves no SDK installed, so the calls below have nothing to reach.
  network_.reset();
  AdapterAdMob& a = admob();
  a.Initialize();
  a.RequestInterstitial();
  a.RequestBanner();
  a.RequestAppOpen();
  a.ShowInterstitial();
  a.ShowBanner();
  runtime_->frames(2);
  EXPECT_FALSE(a.Initialized());
  EXPECT_FALSE(a.IsReadyInterstitial());
  // One warning covers the whole run; the separate requests and shows do not each add their own.
  EXPECT_EQ(log_.at(LogLevel::Warning).size(), 1u);
}

// Callbacks from several workers at once, while frames run (for ThreadSanitizer).
TEST_F(AdMobTest, ConcurrentCallbacksReachTheLogOnTheMainThread) {
  network_ = std::make_unique<engine::ads_sdk::ScopedNetwork>(adstest::testConfig(), engine::ads_sdk::Delivery::Async,
                                                              4);
  std::vector<AdapterAdMob*> adapters;
  // Separate prefixes give the four adapters separate placements, and app-open is switched on so
  // that each waits for four loads.
  for (int i = 0; i < 4; ++i)
    adapters.push_back(&admob("n" + std::to_string(i), [](AdapterAdMob& x) { x.AndroidAppOpen.Load = true; }));
  for (AdapterAdMob* a : adapters) a->Initialize();
  // Matches by prefix, so lines that go on with a mediation adapter count too. It holds once there
  // are as many loaded lines of each kind as adapters, four apiece.
  const auto done = [&] {
    return log_.info("AdapterAdMob.OnAppOpenAdLoaded").size() == adapters.size() &&
           log_.info("AdapterAdMob.OnBannerLoaded").size() == adapters.size() &&
           log_.info("AdapterAdMob.OnRewardedAdLoaded").size() == adapters.size() &&
           log_.info("AdapterAdMob.OnInterstitialLoaded").size() == adapters.size();
  };
  ASSERT_TRUE(testsupport::pumpUntil(done, [&] {
    // Small steps mix frames with deliveries: initialization and loading take 3 seconds together,
    // which is twelve rounds of 0.25 at the least.
    network().advance(0.25);
    runtime_->frame();
    // The results are discarded; the reads matter because they touch the ready state on the main
    // thread while workers may be writing it.
    for (AdapterAdMob* a : adapters) (void)(a->IsReadyInterstitial() || a->IsReadyRewarded() || a->IsReadyAppOpen());
  }));
  // Whichever worker delivered a callback, its line must have been written by the main thread.
  for (const adstest::Line& l : log_.lines()) EXPECT_EQ(l.thread, mainThread_) << l.text;
}

}  // namespace
