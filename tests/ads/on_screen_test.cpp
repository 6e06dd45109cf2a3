// What the simulated network has on the screen, and the player's hand on it: a full-screen ad
// is there from its opening until it closes, waits for the player's close where they close it,
// and that close brings the very events its time's end brings otherwise; banners are there
// while visible with an ad in them, where and as large as they were made, and a tap reaches
// the one tapped.

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "engine/ads_sdk/ad_overlay.h"
#include "engine/ads_sdk/simulated_network.h"

namespace {

using engine::ads_sdk::AdKind;
using engine::ads_sdk::NetworkConfig;
using engine::ads_sdk::OnScreen;
using engine::ads_sdk::SimulatedNetwork;
namespace pa = platform::ads;

// A load takes 1 second, an ad appears 0.5 after its show, and its time runs for 2 more. The
// argument decides whether it then closes by itself or waits for the player.
NetworkConfig config(bool playerCloses) {
  NetworkConfig c;
  c.loadDelay = 1;
  c.showDelay = 0.5;
  c.viewSeconds = 2;
  c.playerCloses = playerCloses;
  return c;
}

// One full-screen ad of a kind, loaded, with every event it raises written down in order.
struct FullScreen {
  std::vector<std::string> events;
  // Only the pointer of the requested kind is ever set, and show() relies on that to pick the ad.
  std::shared_ptr<pa::InterstitialAd> interstitial;
  std::shared_ptr<pa::RewardedAd> rewarded;
  std::shared_ptr<pa::AppOpenAd> appOpen;

  // Returns with the ad loaded, having moved the network's clock by 1 second, which other ads on
  // the same network feel too. The callbacks capture this, so the object must stay where it was
  // built and not be copied or moved.
  FullScreen(SimulatedNetwork& net, AdKind kind) {
    // Makes a callback that writes down one fixed name; it keeps just the pointer, so pass string
    // literals.
    auto note = [this](const char* what) { return [this, what] { events.push_back(what); }; };
    if (kind == AdKind::Interstitial) {
      interstitial = net.createInterstitial("inter-1");
      interstitial->subscribeOpening(note("opening"));
      interstitial->subscribeClosed(note("closed"));
      interstitial->load({});
    } else if (kind == AdKind::Rewarded) {
      rewarded = net.createRewarded("reward-1");
      rewarded->subscribeUserEarnedReward([this](const pa::Reward&) { events.push_back("earned"); });
      rewarded->subscribeClosed(note("closed"));
      rewarded->load({});
    } else {
      // Unlike the other kinds, an app open ad exists only once its load has answered, so its
      // events can't be subscribed to before the advance below.
      net.loadAppOpen(
          "open-1", pa::ScreenOrientation::Portrait, {},
          [this](std::shared_ptr<pa::AppOpenAd> ad, std::optional<pa::AdError>) { appOpen = std::move(ad); });
    }
    // Exactly the load delay. The advance waits for the callbacks, so appOpen can be read right
    // after it.
    net.advance(1);
    if (appOpen) {
      appOpen->subscribePresented(note("presented"));
      appOpen->subscribeImpressionRecorded(note("impression"));
      appOpen->subscribePaid([this](const pa::PaidValue&) { events.push_back("paid"); });
      appOpen->subscribeDismissed(note("dismissed"));
    }
  }
  void show() {
    if (interstitial) interstitial->show();
    if (rewarded) rewarded->show();
    if (appOpen) appOpen->show();
  }
};

struct KindCase {
  AdKind kind;
  const char* placement;
  std::vector<std::string> events;  // all of them, the view's end included
};

// The kinds differ in what the end of the view brings: one event for interstitial and app open,
// but two for rewarded, whose reward comes just before its closing. App open raises its other
// three as it is presented.
const KindCase kKinds[] = {
    {AdKind::Interstitial, "inter-1", {"opening", "closed"}},
    {AdKind::Rewarded, "reward-1", {"earned", "closed"}},
    {AdKind::AppOpen, "open-1", {"presented", "impression", "paid", "dismissed"}},
};

// On the clock counted from the show, the ad appears at 0.5 with 2 seconds left, has 0.5 left at
// 2.0 and is gone at 2.5.
TEST(AdsOnScreen, FullScreenAdIsThereFromItsShowingUntilItsTimeIsUpAndThenCloses) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(engine::ads_sdk::kindName(c.kind));
    SimulatedNetwork net(config(false));
    FullScreen ad(net, c.kind);
    ad.show();
    EXPECT_TRUE(net.onScreen().ads.empty()) << "not before the show delay";
    net.advance(0.5);
    // A snapshot: it doesn't follow the network, so later checks ask for a new one and take only
    // the id from this.
    OnScreen s = net.onScreen();
    ASSERT_EQ(s.ads.size(), 1u);
    EXPECT_EQ(s.ads[0].kind, c.kind);
    EXPECT_EQ(s.ads[0].placement, c.placement);
    EXPECT_DOUBLE_EQ(s.ads[0].secondsLeft, 2);
    EXPECT_FALSE(s.ads[0].waitsForClose);
    net.advance(1.5);
    EXPECT_DOUBLE_EQ(net.onScreen().ads.at(0).secondsLeft, 0.5);
    EXPECT_FALSE(net.closeAd(s.ads[0].id)) << "it closes by itself: the player cannot";
    net.advance(0.5);
    EXPECT_TRUE(net.onScreen().ads.empty());
    EXPECT_EQ(ad.events, c.events);
  }
}

TEST(AdsOnScreen, WherePlayersCloseAdsAnAdWaitsForTheCloseThatBringsTheSameEvents) {
  for (const KindCase& c : kKinds) {
    SCOPED_TRACE(engine::ads_sdk::kindName(c.kind));
    SimulatedNetwork net(config(true));
    FullScreen ad(net, c.kind);
    ad.show();
    net.advance(0.5);
    const std::uint64_t id = net.onScreen().ads.at(0).id;
    // 1.9 of the 2 seconds have passed, so a close is still refused; the next 0.1 completes them.
    net.advance(1.9);
    EXPECT_FALSE(net.closeAd(id)) << "its time is not up yet";
    net.advance(0.1);
    // Far past the end, to show that waiting for the player has no time limit and that the seconds
    // left stop at 0 and don't go negative.
    net.advance(30);
    OnScreen s = net.onScreen();
    ASSERT_EQ(s.ads.size(), 1u) << "it stays until closed";
    EXPECT_TRUE(s.ads[0].waitsForClose);
    EXPECT_DOUBLE_EQ(s.ads[0].secondsLeft, 0);
    // The events without those of the view's end. That leaves "opening" for an interstitial,
    // nothing for a rewarded ad and the first three for app open.
    const std::vector<std::string> before(c.events.begin(), c.events.end() - (c.kind == AdKind::Rewarded ? 2 : 1));
    EXPECT_EQ(ad.events, before) << "nothing of its end yet";
    EXPECT_TRUE(net.closeAd(id));
    EXPECT_TRUE(net.onScreen().ads.empty()) << "off the screen at once";
    EXPECT_EQ(ad.events, before) << "its events come from the network, at its next advance";
    EXPECT_FALSE(net.closeAd(id)) << "closed once";
    // Moves no time, but still delivers what is already due, here the events the close has queued.
    net.advance(0);
    EXPECT_EQ(ad.events, c.events);
  }
}

TEST(AdsOnScreen, LaterAdsLieOverEarlierOnesAndAnAppOpenThatFailsToPresentNeverShows) {
  SimulatedNetwork net(config(true));
  engine::ads_sdk::Outcome fails;
  // The load itself still succeeds; the failure comes only when the ad is shown.
  fails.presentFails = true;
  net.setOutcome(AdKind::AppOpen, "", fails);
  // Each constructor advances the clock by 1, so all three are loaded before the first show and
  // the timing below starts from there.
  FullScreen first(net, AdKind::Interstitial), second(net, AdKind::Rewarded), broken(net, AdKind::AppOpen);
  first.show();
  // Puts the second show a quarter second behind the first. They open at 0.5 and 0.75, so the
  // snapshot at 1.25 has both, the earlier one first and thus underneath. The app open ad would
  // have opened at 0.75 too, but fails.
  net.advance(0.25);
  second.show();
  broken.show();
  net.advance(1);
  const OnScreen s = net.onScreen();
  ASSERT_EQ(s.ads.size(), 2u);
  EXPECT_EQ(s.ads[0].kind, AdKind::Interstitial);
  EXPECT_EQ(s.ads[1].kind, AdKind::Rewarded);
  EXPECT_NE(s.ads[0].id, s.ads[1].id);
}

TEST(AdsOnScreen, BannerIsThereWhileVisibleWithAnAdWhereAndAsLargeAsItWasMade) {
  NetworkConfig c = config(false);
  c.screenWidth = 412;
  SimulatedNetwork net(c);
  engine::ads_sdk::Outcome empty;
  empty.fill = false;
  // Bound to the placement "none", so the other two banners still fill.
  net.setOutcome(AdKind::Banner, "none", empty);
  const pa::AdSize size = net.portraitAnchoredAdaptiveBannerSizeAtFullWidth();
  auto top = net.createBanner("top-1", size, pa::BannerAnchor::Top);
  // A fixed size on a screen 412 wide, to show that a banner keeps the size it was created with
  // and is not stretched.
  auto bottom = net.createBanner("bottom-1", {320, 50}, pa::BannerAnchor::Bottom);
  auto unfilled = net.createBanner("none", size, pa::BannerAnchor::Bottom);
  // The list holds copies of the shared pointers, so the loads reach the same three banners.
  for (auto& b : {top, bottom, unfilled}) b->load({});
  EXPECT_TRUE(net.onScreen().banners.empty()) << "nothing to see before an ad is loaded";
  net.advance(1);
  OnScreen s = net.onScreen();
  EXPECT_EQ(s.screenWidth, 412);
  ASSERT_EQ(s.banners.size(), 2u) << "a banner that failed to load shows nothing";
  EXPECT_EQ(s.banners[0].placement, "top-1");
  EXPECT_EQ(s.banners[0].position, pa::BannerAnchor::Top);
  EXPECT_EQ(s.banners[0].size.width, size.width);
  EXPECT_EQ(s.banners[0].size.height, size.height);
  EXPECT_EQ(s.banners[1].placement, "bottom-1");
  EXPECT_EQ(s.banners[1].position, pa::BannerAnchor::Bottom);
  EXPECT_EQ(s.banners[1].size.width, 320);
  // Hiding keeps the loaded ad: the show below brings the banner back without another load.
  // Destroying is final and takes the bottom one off the list.
  top->hide();
  ASSERT_EQ(net.onScreen().banners.size(), 1u);
  top->show();
  bottom->destroy();
  s = net.onScreen();
  ASSERT_EQ(s.banners.size(), 1u);
  EXPECT_EQ(s.banners[0].placement, "top-1");
}

TEST(AdsOnScreen, TapOnABannerOpensThatBannerAloneAndClosesItOnReturn) {
  SimulatedNetwork net(config(false));
  std::vector<std::string> events;
  // The name is captured by value because the parameter is gone when the callbacks run, while the
  // event list outlives them and is shared by both banners.
  auto make = [&](const std::string& name) {
    auto b = net.createBanner(name, {360, 54}, pa::BannerAnchor::Bottom);
    b->subscribeOpening([&events, name] { events.push_back(name + " opening"); });
    b->subscribeClosed([&events, name] { events.push_back(name + " closed"); });
    b->load({});
    return b;
  };
  auto a = make("a"), b = make("b");
  net.advance(1);
  // Both ids are taken while both banners are visible, in the order they were created, so index 1
  // is "b". The id of "a" is used again below, after it is hidden.
  const OnScreen s = net.onScreen();
  ASSERT_EQ(s.banners.size(), 2u);
  net.tapBanner(s.banners[1].id);
  // The opening is due at once, so advancing by nothing delivers it.
  net.advance(0);
  EXPECT_EQ(events, (std::vector<std::string>{"b opening"}));
  // The player's return comes after the 2 view seconds.
  net.advance(2);
  EXPECT_EQ(events, (std::vector<std::string>{"b opening", "b closed"}));
  a->hide();
  net.tapBanner(s.banners[0].id);
  // An id that belongs to neither banner.
  net.tapBanner(12345);
  // Longer than an opening and its return together, so any event the two taps had caused would
  // have arrived by now.
  net.advance(3);
  EXPECT_EQ(events.size(), 2u) << "a hidden banner and an unknown one take no tap";
}

// With callbacks on any worker, concurrently, the screen is read and the player closes ads and
// taps banners while the workers show and close others (a race here is TSan's to find).
TEST(AdsOnScreen, TheScreenIsReadAndTouchedWhileWorkersShowAndCloseAds) {
  NetworkConfig c = config(true);
  c.loadDelay = 0.01;
  c.showDelay = 0.01;
  c.viewSeconds = 0.02;
  SimulatedNetwork net(c, engine::ads_sdk::Delivery::Async, 4);
  std::atomic<int> closed{0}, opened{0};
  std::vector<std::shared_ptr<pa::InterstitialAd>> ads;
  std::vector<std::shared_ptr<pa::BannerView>> banners;
  for (int i = 0; i < 8; ++i) {
    auto ad = net.createInterstitial("i" + std::to_string(i));
    ad->subscribeLoaded([weak = std::weak_ptr(ad)] {  // shown from a worker, as an app may
      if (auto self = weak.lock()) self->show();
    });
    ad->subscribeClosed([&closed] { ++closed; });
    ad->load({});
    ads.push_back(ad);
    auto b = net.createBanner("b" + std::to_string(i), {360, 54}, pa::BannerAnchor::Bottom);
    b->subscribeOpening([&opened] { ++opened; });
    b->load({});
    banners.push_back(b);
  }
  const bool done = testsupport::pumpUntil([&] { return closed == 8 && opened >= 1; },
                                           [&] {
                                             net.advance(0.01);
                                             const OnScreen s = net.onScreen();
                                             for (const auto& ad : s.ads)
                                               if (ad.waitsForClose) net.closeAd(ad.id);
                                             if (!s.banners.empty()) net.tapBanner(s.banners.front().id);
                                           });
  EXPECT_TRUE(done) << closed << " closed, " << opened << " banner taps";
}

// The banner's dp become window pixels as on a phone whose portrait width is the window's
// shorter side: full width on a portrait screen, centred on a landscape one.
TEST(AdsOnScreen, BannerSitsAtItsEdgeInItsAdaptiveSize) {
  // The scale is the window's shorter side over the screen's dp width. For the portrait phone that
  // is 1080 / 360 = 3, so 54 dp become 162 pixels and the bottom banner starts at 2340 - 162 =
  // 2178. On the landscape monitor the scale is 3 as well and the 1080 pixels are centred: (1920 -
  // 1080) / 2 = 420. A 720 dp banner would be 2160 wide; its width is cut to 1080, but its height
  // keeps its 270.
  const struct {
    const char* name;
    pa::AdSize size;
    pa::BannerAnchor position;
    int screenWidthDp;
    float width, height;
    engine::ui::Rect expected;
  } cases[] = {
      {"portrait phone, bottom", {360, 54}, pa::BannerAnchor::Bottom, 360, 1080, 2340, {0, 2178, 1080, 162}},
      {"portrait phone, top", {360, 54}, pa::BannerAnchor::Top, 360, 1080, 2340, {0, 0, 1080, 162}},
      {"landscape monitor, bottom", {360, 54}, pa::BannerAnchor::Bottom, 360, 1920, 1080, {420, 918, 1080, 162}},
      {"small window, top", {360, 54}, pa::BannerAnchor::Top, 360, 1280, 720, {280, 0, 720, 108}},
      {"a fixed banner narrower than the screen",
       {320, 50},
       pa::BannerAnchor::Bottom,
       360,
       1080,
       2340,
       {60, 2190, 960, 150}},
      {"a banner wider than the screen stays in the window",
       {720, 90},
       pa::BannerAnchor::Bottom,
       360,
       1080,
       2340,
       {0, 2070, 1080, 270}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only size and position are filled in; the rectangle needs nothing else of the banner.
    engine::ads_sdk::ShownBanner b;
    b.size = c.size;
    b.position = c.position;
    // The scales in the table are the whole numbers 3 and 2, so the floats come out exact and can
    // be compared for equality.
    EXPECT_EQ(engine::ads_sdk::AdOverlay::bannerRect(b, c.screenWidthDp, c.width, c.height), c.expected);
  }
}

}  // namespace
