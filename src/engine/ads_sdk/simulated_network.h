#pragma once

// A stand-in for the mobile ads SDK: a simulated ad network that answers from worker threads
// of its own after configurable delays, with configurable outcomes per ad kind and placement.
//
// Time is the network's own clock, moved on by advance() (the scene component moves it by
// the real frame time; tests move it as they like). Callbacks that fall due are handed to
// the workers:
//  - Delivery::Wait: the due callbacks run in due order on one worker thread while advance()
//    waits, including those they schedule that are due at once; a test thus chooses the
//    point at which callbacks arrive, and headless runs are reproducible.
//  - Delivery::Async: each due callback goes to any worker and advance() returns at once;
//    callbacks may then arrive concurrently and in any order, as from a real SDK.
// shutdown() (also the destructor) drops what is still scheduled and joins every worker.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/ads_sdk.h"

namespace engine::ads_sdk {

enum class AdKind : int { Interstitial, Rewarded, Banner, AppOpen };

const char* kindName(AdKind kind);

// What the network does for one ad kind (and placement).
struct Outcome {
  bool fill = true;  // false: the load fails with `error`
  std::string error = "No fill.";
  std::string mediationAdapter;      // class name in the response info; empty: none
  std::string rewardType = "coins";  // rewarded ads
  double rewardAmount = 10;
  bool presentFails = false;  // app-open ads: showing fails with `presentError`
  std::string presentError = "The ad could not be presented.";
  double loadDelay = -1;  // seconds; negative: the network's loadDelay
};

struct OutcomeRule {
  AdKind kind = AdKind::Interstitial;
  std::string placement;  // empty: every placement of the kind; an exact match wins
  Outcome outcome;
};

struct NetworkConfig {
  double initDelay = 0.5;    // seconds from initialize to its completion
  double loadDelay = 1.0;    // seconds from a load to its loaded or failed event
  double showDelay = 0.1;    // seconds from a show to the ad being on screen
  double viewSeconds = 2.0;  // seconds a full-screen ad stays on screen
  std::vector<std::pair<std::string, platform::ads::InitializationState>> adapters;  // the status map
  std::vector<OutcomeRule> outcomes;  // later rules of equal precision override earlier ones
  int screenWidth = 360;              // dp; the adaptive banner spans it
  // A full-screen ad whose time is up stays on the screen until the player closes it
  // (closeAd); otherwise it closes by itself when its time is up.
  bool playerCloses = false;
};

// A full-screen ad on the screen: from the moment it shows until it closes.
struct ShownAd {
  std::uint64_t id = 0;
  AdKind kind = AdKind::Interstitial;
  std::string placement;
  double secondsLeft = 0;      // until its time is up
  bool waitsForClose = false;  // its time is up and it stays until closeAd()
};

// A visible banner with an ad in it, where it was placed and in the size it was made for.
struct ShownBanner {
  std::uint64_t id = 0;
  std::string placement;
  platform::ads::AdSize size;  // dp
  platform::ads::BannerAnchor position = platform::ads::BannerAnchor::Bottom;
};

// What the network shows, for a host to draw.
struct OnScreen {
  std::vector<ShownAd> ads;          // in the order they came on: the latest on top
  std::vector<ShownBanner> banners;  // in the order they were made
  int screenWidth = 360;             // dp: the width of the screen the banners were sized for
};

enum class Delivery { Wait, Async };

class SimulatedNetwork final : public platform::ads::AdsSdk {
 public:
  explicit SimulatedNetwork(NetworkConfig config = {}, Delivery delivery = Delivery::Wait, int workers = 2);
  ~SimulatedNetwork() override;
  SimulatedNetwork(const SimulatedNetwork&) = delete;
  SimulatedNetwork& operator=(const SimulatedNetwork&) = delete;

  // Configuration; takes effect for requests made afterwards. Any thread.
  void configure(NetworkConfig config);
  void setOutcome(AdKind kind, std::string placement, Outcome outcome);

  // Moves the clock on by seconds (>= 0) and delivers what fell due (see above). Main thread
  // or a test thread; never from a callback.
  void advance(double seconds);
  double now() const;
  std::size_t scheduled() const;  // callbacks not yet due or not yet run
  void shutdown();

  // Every SDK call made so far, as "Kind.call:placement" ("Banner.hide:ca-b-1"), and
  // "initialize". Any thread.
  std::vector<std::string> calls() const;
  void clearCalls();
  bool isWorkerThread() const;  // the calling thread is one of this network's workers
  // The user taps every visible banner: opening, then closed on return.
  void tapBanners();
  int visibleBanners() const;
  // What is on the screen now; and the player's hand on it: closing a full-screen ad whose time
  // is up (with playerCloses; false when that ad cannot be closed now), tapping one banner.
  // Their events follow as the network's own would, at the next advance().
  OnScreen onScreen() const;
  bool closeAd(std::uint64_t id);
  void tapBanner(std::uint64_t id);

  // ----- platform::ads::AdsSdk (any thread) -----
  void initialize(std::function<void(const platform::ads::InitializationStatus&)> completion) override;
  std::shared_ptr<platform::ads::InterstitialAd> createInterstitial(const std::string& placementId) override;
  std::shared_ptr<platform::ads::RewardedAd> createRewarded(const std::string& placementId) override;
  platform::ads::AdSize portraitAnchoredAdaptiveBannerSizeAtFullWidth() override;
  std::shared_ptr<platform::ads::BannerView> createBanner(const std::string& placementId, platform::ads::AdSize size,
                                                          platform::ads::BannerAnchor position) override;
  void loadAppOpen(const std::string& placementId, platform::ads::ScreenOrientation orientation,
                   const platform::ads::LoadRequest& request, platform::ads::AppOpenLoaded completion) override;

  struct Core;

 private:
  std::shared_ptr<Core> core_;
  std::vector<std::thread> workers_;
};

// Installs a network as the platform's SDK for a scope, then uninstalls and shuts it down.
class ScopedNetwork {
 public:
  explicit ScopedNetwork(NetworkConfig config = {}, Delivery delivery = Delivery::Wait, int workers = 2);
  ~ScopedNetwork();
  ScopedNetwork(const ScopedNetwork&) = delete;
  ScopedNetwork& operator=(const ScopedNetwork&) = delete;
  SimulatedNetwork& operator*() { return *network_; }
  SimulatedNetwork* operator->() { return network_.get(); }

 private:
  std::unique_ptr<SimulatedNetwork> network_;
};

}  // namespace engine::ads_sdk
