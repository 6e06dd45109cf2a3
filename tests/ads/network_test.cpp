/*
 * Exercises the simulated ad network, whose time moves only when a test advances it and whose
 * callbacks run on worker threads. In the default mode advancing waits for the callbacks that came
 * due, so tests read plain variables straight afterwards. In the asynchronous mode it doesn't
 * wait, and a test must synchronize by itself or shut the network down first.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>
#include <vector>

#include "engine/ads_sdk/simulated_network.h"

namespace {

using engine::ads_sdk::AdKind;
using engine::ads_sdk::Delivery;
using engine::ads_sdk::NetworkConfig;
using engine::ads_sdk::Outcome;
using engine::ads_sdk::SimulatedNetwork;
namespace pa = platform::ads;

// The advances in the tests are measured against these delays: initialization answers after 1
// second, a load after 2.
NetworkConfig config() {
  NetworkConfig c;
  c.initDelay = 1;
  c.loadDelay = 2;
  return c;
}

TEST(SimulatedNetwork, WaitModeDeliversOnAWorkerWhenTheClockReachesTheDelay) {
  SimulatedNetwork net(config());
  bool done = false;
  bool onWorker = false;
  net.initialize([&](const pa::InitializationStatus&) {
    done = true;
    onWorker = net.isWorkerThread();
  });
  // The two halves add up to exactly the delay of 1, so the callback must stay away just before it
  // and run right on it.
  net.advance(0.5);
  EXPECT_FALSE(done);
  net.advance(0.5);
  EXPECT_TRUE(done) << "advance returns once the due callbacks ran";
  EXPECT_TRUE(onWorker);
  EXPECT_FALSE(net.isWorkerThread());
}

TEST(SimulatedNetwork, OutcomeForAPlacementBeatsTheKindsAndLaterRulesWin) {
  struct Case {
    const char* placement;
    bool fill;
    std::string adapter;
  };
  SimulatedNetwork net(config());
  Outcome kindWide;
  kindWide.mediationAdapter = "Kind";
  Outcome later = kindWide;
  later.mediationAdapter = "Later";
  Outcome exact;
  exact.fill = false;
  exact.error = "Exact";
  // The rule for "x" is set between the two for the whole kind. If the latest rule simply won, "x"
  // would load with "Later"; it fails with "Exact", so the placement's own rule comes first. "y"
  // has no rule of its own and takes the later of the general two.
  net.setOutcome(AdKind::Interstitial, "", kindWide);
  net.setOutcome(AdKind::Interstitial, "x", exact);
  net.setOutcome(AdKind::Interstitial, "", later);
  net.setOutcome(AdKind::Rewarded, "", exact);  // another kind: no effect on interstitials
  const Case cases[] = {{"x", false, ""}, {"y", true, "Later"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.placement);
    auto ad = net.createInterstitial(c.placement);
    std::string got;
    ad->subscribeLoaded([&] { got = "loaded"; });
    ad->subscribeFailedToLoad([&](const pa::AdError& e) { got = e.message; });
    ad->load({});
    net.advance(2);
    EXPECT_EQ(got, c.fill ? "loaded" : "Exact");
    EXPECT_EQ(ad->isLoaded(), c.fill);
    EXPECT_EQ(ad->responseInfo().mediationAdapterClassName, c.adapter);
  }
}

TEST(SimulatedNetwork, ShownInterstitialIsNoLongerLoadedAndShowsOnce) {
  SimulatedNetwork net(config());
  auto ad = net.createInterstitial("i");
  std::vector<std::string> events;
  ad->subscribeOpening([&] { events.push_back("opening"); });
  ad->subscribeClosed([&] { events.push_back("closed"); });
  ad->show();  // nothing loaded: nothing shows
  ad->load({});
  net.advance(2);
  ad->show();
  // The first show used up the loaded ad, so this one must add no second pair of events.
  ad->show();
  EXPECT_FALSE(ad->isLoaded());
  // Long enough for the ad to open, run its time and close.
  net.advance(10);
  EXPECT_EQ(events, (std::vector<std::string>{"opening", "closed"}));
}

TEST(SimulatedNetwork, AsyncModeDeliversWithoutWaitingAndShutdownJoinsTheWorkers) {
  SimulatedNetwork net(config(), Delivery::Async, 3);
  std::promise<std::thread::id> ran;
  net.initialize([&](const pa::InitializationStatus&) { ran.set_value(std::this_thread::get_id()); });
  net.advance(1);
  // Waiting on the future is needed here, because advancing may return before the worker has run
  // the callback.
  EXPECT_NE(ran.get_future().get(), std::this_thread::get_id());
  bool late = false;
  net.initialize([&](const pa::InitializationStatus&) { late = true; });
  // Joining the workers also makes the plain flag safe to read below.
  net.shutdown();  // the second completion was not due: dropped
  net.advance(5);
  EXPECT_FALSE(late);
  EXPECT_EQ(net.scheduled(), 0u);
}

TEST(SimulatedNetwork, AdObjectsOutliveTheirNetworkSafely) {
  // Held outside the inner block, so the banner is still alive when its network is gone.
  std::shared_ptr<pa::BannerView> banner;
  {
    SimulatedNetwork net(config());
    banner = net.createBanner("b", net.portraitAnchoredAdaptiveBannerSizeAtFullWidth(), pa::BannerAnchor::Bottom);
    banner->load({});
  }
  // With the network destroyed, these calls have nothing to act on; the test passes if they return
  // without a crash.
  banner->show();
  banner->load({});
  banner->destroy();
  SUCCEED();
}

}  // namespace

namespace {

TEST(SimulatedNetwork, AdaptiveBannerHeightFollowsTheWidthWithinItsBounds) {
  struct Case {
    int screenWidth;
    pa::AdSize size;
  };
  // Width 360 gives 54, inside the bounds; 100 is raised to 50 and 1000 is cut to 90. Zero and
  // negative widths count as 1, and the largest int must still give 90, so the height may not
  // overflow on the way.
  const Case cases[] = {
      {360, {360, 54}}, {100, {100, 50}}, {1000, {1000, 90}},
      {0, {1, 50}},     {-7, {1, 50}},    {2147483647, {2147483647, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    NetworkConfig conf = config();
    conf.screenWidth = c.screenWidth;
    SimulatedNetwork net(conf);
    const pa::AdSize got = net.portraitAnchoredAdaptiveBannerSizeAtFullWidth();
    EXPECT_EQ(got.width, c.size.width);
    EXPECT_EQ(got.height, c.size.height);
  }
}

}  // namespace
