/*
 * Drives an AdManager over fake adapters whose readiness each test sets, and reads back which
 * adapter it called, what it logged and where a reward callback ran. The fakes write into one
 * shared journal, so the order of calls across adapters can be compared as well as the calls
 * themselves. A test that builds several managers in a loop has to reset the ads state and clear
 * the adapter list before each, because the builder appends to that list and gives the whole of it
 * to the new manager. Rewards and scene-start initialization show their effect only once frames
 * have run.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdapterCorvidAds.h"
#include "ads/AdapterIronSource.h"
#include "ads/AdapterVungle.h"
#include "ads/Demo.h"
#include "ads_fixture.h"
#include "platform/ui.h"

namespace {

using marbles::AdAdapter;
using marbles::AdManager;
using platform::LogLevel;

// An adapter whose readiness the test sets; it writes what the manager asks of it.
class FakeAdapter : public AdAdapter {
 public:
  // An empty optional is an adapter that gives no provider name, which ranks like a name the
  // waterfall doesn't list.
  std::optional<std::string> provider;
  bool interstitial = false, rewarded = false, banner = false;
  // Shared with the fixture and not owned; while it is null, calls leave no trace.
  std::vector<std::string>* journal = nullptr;
  std::string tag;

  std::optional<std::string> ProviderName() const override { return provider; }
  void Initialize() override { note("Initialize"); }
  bool IsReadyInterstitial() override { return interstitial; }
  bool IsReadyRewarded() override { return rewarded; }
  bool IsReadyBanner() override { return banner; }
  void ShowInterstitial() override { note("ShowInterstitial"); }
  // The base class keeps the callback until the reward is given. Without the call to it, Earn
  // would find nothing waiting and the reward tests could not pass.
  void ShowRewarded(Action callback) override {
    note("ShowRewarded");
    AdAdapter::ShowRewarded(std::move(callback));
  }
  void ShowBanner() override { note("ShowBanner"); }
  void HideBanner() override { note("HideBanner"); }
  // Plays the network's part: a test picks the moment and the thread on which the reward is
  // reported.
  void Earn() { GiveReward(); }

 private:
  // Joins tag and call, so "a1" and "ShowBanner" are written as "a1.ShowBanner".
  void note(const char* what) {
    if (journal) journal->push_back(tag + "." + what);
  }
};

// One adapter to build. The single flag sets readiness for interstitial, rewarded and banner
// alike; tests change the fields one by one later where kinds must differ.
struct Spec {
  std::optional<std::string> provider;
  bool ready;
};

class ManagerTest : public adstest::AdsTest {
 protected:
  // Adapters "a0", "a1", ... in list order, all ready for every kind as spec says.
  AdManager& manager(const std::vector<Spec>& specs, bool autoInitialize = true) {
    // The index gives an adapter both its object name and its tag, so "a1" means the same adapter
    // in the ordering results, in the journal and at adapters_[1].
    for (std::size_t i = 0; i < specs.size(); ++i) {
      auto& a = make<FakeAdapter>("a" + std::to_string(i), [&](FakeAdapter& f) {
        f.provider = specs[i].provider;
        f.interstitial = f.rewarded = f.banner = specs[i].ready;
        f.journal = &journal_;
        f.tag = "a" + std::to_string(i);
      });
      adapters_.push_back(&a);
    }
    // Made after the adapters, because its setup binds a reference to each of them.
    return make<AdManager>("ads", [&](AdManager& m) {
      m.AutoInitialize = autoInitialize;
      // Walks all of adapters_, not just those this call added, so entries left from an earlier
      // manager would end up in the new one's list.
      for (FakeAdapter* a : adapters_) {
        platform::ComponentRef<AdAdapter> r;
        r.bind(a->object(), a);
        m.Adapters.push_back(r);
      }
    });
  }
  // One journal for all adapters, which is what makes "a0 was hidden before a1 was shown"
  // checkable.
  std::vector<std::string> journal_;
  // Plain pointers in list order that don't keep the adapters alive; clear them whenever the
  // objects behind them are reset.
  std::vector<FakeAdapter*> adapters_;
};

// Checks the ranking and the choice separately: OrderAdapters must list adapters whether ready or
// not, and showing must then take the first ready one.
TEST_F(ManagerTest, WaterfallRanksByFirstPositionThenListOrder) {
  const std::vector<std::string> def = AdManager::DefaultWaterfall();
  struct Case {
    const char* name;
    std::vector<Spec> adapters;
    std::vector<std::string> waterfall;
    std::vector<std::string> order;  // OrderAdapters
    const char* shown;               // first ready in that order, or nullptr
  };
  // In the second case only Vungle is named, so a1 leads; a0 without a name and a2 with an
  // unlisted one tie and stay in list order. As a1 is not ready, a0 is shown. In the duplicate
  // case A counts at position 0 and not 2, so it stays ahead of B at 1.
  const Case cases[] = {
      {"named beats list order", {{"Vungle", true}, {"AdMob", true}}, def, {"a1", "a0"}, "a1"},
      {"unnamed ranks 999, after every named",
       {{std::nullopt, true}, {"Vungle", false}, {"X", true}},
       def,
       {"a1", "a0", "a2"},
       "a0"},
      {"two unnamed keep list order", {{"Nope", true}, {std::nullopt, true}}, def, {"a0", "a1"}, "a0"},
      {"duplicate entry ranks by its first position", {{"B", true}, {"A", true}}, {"A", "B", "A"}, {"a1", "a0"}, "a1"},
      {"same provider keeps list order", {{"AdMob", true}, {"AdMob", true}}, def, {"a0", "a1"}, "a0"},
      {"not ready is skipped", {{"AdMob", false}, {"IronSource", true}}, def, {"a0", "a1"}, "a1"},
      {"case-sensitive names", {{"admob", true}, {"Vungle", true}}, def, {"a1", "a0"}, "a1"},
      {"nobody ready", {{"AdMob", false}}, def, {"a0"}, nullptr},
      {"no adapters", {}, def, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adstest::resetAds();
    journal_.clear();
    adapters_.clear();
    log_.clear();
    // No automatic initialization, so the journal holds nothing but what the show below causes.
    AdManager& m = manager(c.adapters, false);
    // ShowInterstitial reads this field while OrderAdapters takes its waterfall as an argument;
    // both need the case's list for the two results to belong together.
    m.WaterfallInterstitial = c.waterfall;
    std::vector<std::string> order;
    for (AdAdapter* a : m.OrderAdapters(c.waterfall)) order.push_back(a->self().name());
    EXPECT_EQ(order, c.order);
    m.ShowInterstitial();
    if (c.shown) {
      // Comparing the whole journal also proves that no second adapter was asked to show.
      EXPECT_EQ(journal_, (std::vector<std::string>{std::string(c.shown) + ".ShowInterstitial"}));
      EXPECT_TRUE(log_.at(LogLevel::Warning).empty());
    } else {
      EXPECT_TRUE(journal_.empty());
      EXPECT_EQ(log_.at(LogLevel::Warning), (std::vector<std::string>{"Interstitial not ready."}));
    }
  }
}

// Each kind runs once ready and once not. The two outcomes exclude each other: a line naming the
// provider and no warning, or a warning and no such line.
TEST_F(ManagerTest, ShowLogsTheChosenProviderOrWarnsPerKind) {
  struct Case {
    const char* name;
    // A plain function pointer is enough, since the lambdas in the table capture nothing.
    void (*show)(AdManager&);
    const char* line;
    const char* warning;
  };
  const Case cases[] = {
      {"interstitial", [](AdManager& m) { m.ShowInterstitial(); }, "AdManager.ShowInterstitial: Provider=AdMob",
       "Interstitial not ready."},
      {"rewarded", [](AdManager& m) { m.ShowRewarded([](AdAdapter*) {}); }, "AdManager.ShowRewarded: Provider=AdMob",
       "Rewarded not ready."},
      {"banner", [](AdManager& m) { m.ShowBanner(); }, "AdManager.ShowBanner: Provider=AdMob", "Banner not ready."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (bool ready : {true, false}) {
      adstest::resetAds();
      adapters_.clear();
      log_.clear();
      AdManager& m = manager({{"AdMob", ready}}, false);
      c.show(m);
      if (ready) {
        EXPECT_EQ(log_.info("AdManager."), (std::vector<std::string>{c.line}));
        EXPECT_TRUE(log_.at(LogLevel::Warning).empty());
      } else {
        EXPECT_TRUE(log_.info("AdManager.").empty());
        EXPECT_EQ(log_.at(LogLevel::Warning), (std::vector<std::string>{c.warning}));
      }
    }
  }
}

TEST_F(ManagerTest, ProviderWithoutNameLogsNothingAfterTheEqualsSign) {
  AdManager& m = manager({{std::nullopt, true}}, false);
  m.ShowBanner();
  EXPECT_EQ(log_.info("AdManager."), (std::vector<std::string>{"AdManager.ShowBanner: Provider="}));
}

// The manager remembers the adapter it last showed a banner on. The steps of a case share one
// manager so that this memory carries from step to step.
TEST_F(ManagerTest, BannerHandOver) {
  // Two adapters: "AdMob" (a0) and "Vungle" (a1). Each step sets who is ready, then runs an op.
  struct Step {
    bool admob, vungle;
    const char* op;  // "show" or "hide"
    std::vector<std::string> calls;
    bool warns;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    // Used by the cases that give no waterfall of their own; the last case reverses it to show
    // that list order doesn't decide.
    std::vector<std::string> waterfall = {"AdMob", "Vungle"};
  };
  // In "other network", AdMob shows first and then stops being ready, so the second show must hide
  // a0 before a1 appears, or two banners would be up together. In "none ready" the final hide
  // makes no call, since the failed show already hid a0 and dropped it. A plain hide drops
  // nothing, so hiding twice reaches a1 twice.
  const Case cases[] = {
      {"hide before any show does nothing", {{true, true, "hide", {}, false}}},
      {"same adapter twice: no hide in between",
       {{true, true, "show", {"a0.ShowBanner"}, false}, {true, true, "show", {"a0.ShowBanner"}, false}}},
      {"other network: previous hidden first",
       {{true, true, "show", {"a0.ShowBanner"}, false},
        {false, true, "show", {"a0.HideBanner", "a1.ShowBanner"}, false}}},
      {"none ready: previous hidden, warned, forgotten",
       {{true, false, "show", {"a0.ShowBanner"}, false},
        {false, false, "show", {"a0.HideBanner"}, true},
        {false, false, "hide", {}, false}}},
      {"hide keeps the adapter remembered",
       {{false, true, "show", {"a1.ShowBanner"}, false},
        {false, true, "hide", {"a1.HideBanner"}, false},
        {false, true, "hide", {"a1.HideBanner"}, false}}},
      {"waterfall decides, not the list", {{true, true, "show", {"a1.ShowBanner"}, false}}, {"Vungle", "AdMob"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    adstest::resetAds();
    adapters_.clear();
    AdManager& m = manager({{"AdMob", false}, {"Vungle", false}}, false);
    m.WaterfallBanner = c.waterfall;
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE(i);
      const Step& s = c.steps[i];
      // Set before the operation, because the manager asks for readiness at the moment of the
      // show.
      adapters_[0]->banner = s.admob;
      adapters_[1]->banner = s.vungle;
      // Cleared for every step, so the expected calls are those of this step alone.
      journal_.clear();
      log_.clear();
      if (std::string(s.op) == "show")
        m.ShowBanner();
      else
        m.HideBanner();
      EXPECT_EQ(journal_, s.calls);
      EXPECT_EQ(log_.at(LogLevel::Warning).size(), s.warns ? 1u : 0u);
    }
  }
}

// AdMob comes before Vungle in the default waterfall, so a1 is chosen although it is second in the
// list.
TEST_F(ManagerTest, RewardCallbackRunsOnceOnTheMainThreadWithTheChosenAdapter) {
  AdManager& m = manager({{"Vungle", true}, {"AdMob", true}}, false);
  std::vector<AdAdapter*> got;
  m.ShowRewarded([&](AdAdapter* a) { got.push_back(a); });
  EXPECT_EQ(journal_, (std::vector<std::string>{"a1.ShowRewarded"}));
  // The join orders the worker's writes before the checks that follow. The list is still empty
  // then, which shows the callback was queued and not run on the reporting thread.
  std::thread([&] { adapters_[1]->Earn(); }).join();  // the network reports from its own thread
  EXPECT_TRUE(got.empty());
  runtime_->frames(2);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0], adapters_[1]);
  // The first report used up the stored callback, so this one has nothing to queue.
  adapters_[1]->Earn();
  runtime_->frames(2);
  EXPECT_EQ(got.size(), 1u) << "a second report finds nothing waiting";
}

// An adapter holds one waiting callback, not a queue of them: after two shows, a single report
// runs the second and the first is lost.
TEST_F(ManagerTest, SecondShowRewardedReplacesTheWaitingCallback) {
  AdManager& m = manager({{"AdMob", true}}, false);
  std::vector<std::string> got;
  m.ShowRewarded([&](AdAdapter*) { got.push_back("first"); });
  m.ShowRewarded([&](AdAdapter*) { got.push_back("second"); });
  adapters_[0]->Earn();
  runtime_->frames(2);
  EXPECT_EQ(got, (std::vector<std::string>{"second"}));
}

TEST_F(ManagerTest, NoRewardedReadyWarnsAndNeverRunsTheCallback) {
  AdManager& m = manager({{"AdMob", false}}, false);
  bool ran = false;
  m.ShowRewarded([&](AdAdapter*) { ran = true; });
  // The reward is reported although nothing was shown. Were the callback stored before the
  // readiness check, it would run here.
  adapters_[0]->Earn();
  runtime_->frames(2);
  EXPECT_FALSE(ran);
  EXPECT_EQ(log_.at(LogLevel::Warning), (std::vector<std::string>{"Rewarded not ready."}));
  EXPECT_EQ(marbles::ThreadSaveExecutor::Pending(), 0u);
}

TEST_F(ManagerTest, GiveRewardWithNothingWaitingCreatesNoTask) {
  manager({{"AdMob", true}}, false);
  adapters_[0]->Earn();
  // The executor's instance is still null, so reporting with nothing waiting returned before
  // anything was handed to it.
  EXPECT_EQ(marbles::ThreadSaveExecutor::Instance(), nullptr);
  EXPECT_EQ(marbles::ThreadSaveExecutor::Pending(), 0u);
}

// Covers both ways to start: by the scene, and by hand when the flag is off. Either way the
// adapters are initialized once, in list order, and the manager logs one line.
TEST_F(ManagerTest, InitializesItsAdaptersAtSceneStartOnlyWhenAutoInitialize) {
  for (bool autoInit : {true, false}) {
    SCOPED_TRACE(autoInit);
    adstest::resetAds();
    adapters_.clear();
    journal_.clear();
    log_.clear();
    AdManager& m = manager({{"AdMob", false}, {std::nullopt, false}}, autoInit);
    // The scene start happens in this frame. With the flag off it must pass without any adapter
    // being touched.
    runtime_->frame();
    const std::vector<std::string> both{"a0.Initialize", "a1.Initialize"};
    EXPECT_EQ(journal_, autoInit ? both : std::vector<std::string>{});
    if (!autoInit) {
      // Works at once, without another frame, as the journal check right after it shows.
      m.Initialize();
      EXPECT_EQ(journal_, both);
    }
    EXPECT_EQ(log_.info("AdManager."), (std::vector<std::string>{"AdManager.Initialize"}));
    EXPECT_EQ(AdManager::Instance(), &m);
  }
}

TEST_F(ManagerTest, DestroyedAdapterIsNeverChosen) {
  AdManager& m = manager({{"AdMob", true}, {"Vungle", true}}, false);
  // Destruction is given a frame to take effect. The manager still has a0 in its list, and AdMob
  // ranks first, so choosing a1 proves that the dead reference is skipped.
  adapters_[0]->self().destroy();
  runtime_->frame();
  m.ShowInterstitial();
  EXPECT_EQ(journal_, (std::vector<std::string>{"a1.ShowInterstitial"}));
  EXPECT_TRUE(m.IsReadyInterstitial());
}

TEST_F(ManagerTest, PlaceholderAdaptersAreNeverReadyAndHaveNoProviderName) {
  std::vector<AdAdapter*> placeholders = {&make<marbles::AdapterIronSource>("i"), &make<marbles::AdapterCorvidAds>("c"),
                                          &make<marbles::AdapterVungle>("v")};
  for (AdAdapter* a : placeholders) {
    SCOPED_TRACE(a->ClassName());
    EXPECT_FALSE(a->ProviderName().has_value());
    // Initializing must change nothing: readiness and the initialized flag are still false
    // afterwards.
    a->Initialize();
    EXPECT_FALSE(a->IsReadyInterstitial());
    EXPECT_FALSE(a->IsReadyRewarded());
    EXPECT_FALSE(a->IsReadyBanner());
    EXPECT_FALSE(a->Initialized());
  }
  // The defaults differ by type: the three standard kinds load unless switched off and have empty
  // ids, while a custom placement loads only when switched on.
  const marbles::Placements p;
  EXPECT_TRUE(p.LoadInterstitial && p.LoadRewarded && p.LoadBanner);
  EXPECT_TRUE(p.Interstitial.empty() && p.Rewarded.empty() && p.Banner.empty());
  EXPECT_FALSE(marbles::CustomPlacement{}.Load);
}

// An empty optional prints as nothing, and a whole number loses its fraction, so 10.0 becomes "10"
// while 2.5 stays as it is. The full log is compared, so building the manager must not log either.
TEST_F(ManagerTest, LoggerLineFormats) {
  AdManager& m = manager({}, false);
  m.Event("Plain");
  m.Event("One", "Provider", std::optional<std::string>{});
  m.Event("One", "Amount", 2.5);
  m.Event("Two", "A", 10.0, "B", "x");
  EXPECT_EQ(log_.info(), (std::vector<std::string>{"AdManager.Plain", "AdManager.One: Provider=",
                                                   "AdManager.One: Amount=2.5", "AdManager.Two: A=10, B=x"}));
}

TEST_F(ManagerTest, DemoLightFollowsInterstitialReadinessFromOneSecondOn) {
  AdManager& m = manager({{"AdMob", false}}, false);
  // A grey that is neither of the two status colours, so an early update would be noticed.
  const platform::Colour initial{0.5f, 0.5f, 0.5f, 1};
  auto& image = make<platform::Image>("light", [&](platform::Image& i) { i.colour_ = initial; });
  make<marbles::Demo>("demo", [&](marbles::Demo& d) {
    d.AdManager.bind(m.object(), &m);
    d.StatusInterstitial.bind(image.object(), &image);
  });
  // At 60 frames a second this ends at 0.5 s, before the first update. The next 45 frames reach
  // 1.25 s, where the light must be red for not ready; 60 more leave a full second for it to turn
  // green.
  runtime_->frames(30);  // half a second
  EXPECT_EQ(image.colour(), initial);
  runtime_->frames(45);
  EXPECT_EQ(image.colour(), (platform::Colour{1, 0, 0, 1}));
  adapters_[0]->interstitial = true;
  runtime_->frames(60);
  EXPECT_EQ(image.colour(), (platform::Colour{0, 1, 0, 1}));
}

TEST_F(ManagerTest, DemoButtonsAskTheManagerOnlyWhenReady) {
  AdManager& m = manager({{"AdMob", false}}, false);
  auto& demo = make<marbles::Demo>("demo", [&](marbles::Demo& d) { d.AdManager.bind(m.object(), &m); });
  // Asked while nothing is ready. The manager would warn if the calls reached it, so an empty
  // warning log proves they stopped at the panel.
  demo.ShowRewarded();
  demo.ShowBanner();
  demo.ShowInterstitial();
  EXPECT_TRUE(journal_.empty());
  EXPECT_TRUE(log_.at(LogLevel::Warning).empty()) << "the panel checks readiness first";
  adapters_[0]->rewarded = adapters_[0]->banner = adapters_[0]->interstitial = true;
  demo.ShowRewarded();
  demo.ShowBanner();
  demo.ShowInterstitial();
  EXPECT_EQ(journal_, (std::vector<std::string>{"a0.ShowRewarded", "a0.ShowBanner"}));
  // The panel's own reward callback writes the line checked below; like any reward it needs frames
  // to run.
  adapters_[0]->Earn();
  runtime_->frames(2);
  EXPECT_EQ(log_.info("Reward callback!").size(), 1u);
}

}  // namespace
