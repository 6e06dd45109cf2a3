#pragma once

// The mobile ads SDK as the game sees it: initialization with a per-network adapter status
// map, interstitial, rewarded, banner and app-open ads, and the default load request.
//
// Threading: every call may be made from any thread. Completions and events arrive on
// threads of the SDK's own choosing, never promised to be the main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::ads {

// Initialization state of one mediation network's adapter. Int-backed: an SDK may report
// states beyond these two.
enum class InitializationState : int { NotReady = 0, Ready = 1 };

struct InitializationStatus {
  // Network adapter class name to its state, in the SDK's order.
  std::vector<std::pair<std::string, InitializationState>> adapterStatusMap;
};

// The default load request, built without any option.
struct LoadRequest {};

// A load error, or an error presenting full-screen content.
struct AdError {
  std::string message;
};

struct ResponseInfo {
  std::string mediationAdapterClassName;  // the adapter that served the ad; empty if none
};

struct Reward {
  std::string type;
  double amount = 0;
};

// What an impression earned, as a paid event reports it.
struct PaidValue {
  double amount = 0;
  std::string currency;
};

// The screen edge a banner is anchored to.
enum class BannerAnchor : int { Top, Bottom };

enum class ScreenOrientation : int { Portrait };

struct AdSize {
  int width = 0;  // density-independent pixels
  int height = 0;
};

using AdEvent = std::function<void()>;
using AdErrorEvent = std::function<void(const AdError&)>;

class InterstitialAd {
 public:
  virtual ~InterstitialAd() = default;
  virtual void subscribeLoaded(AdEvent handler) = 0;
  virtual void subscribeOpening(AdEvent handler) = 0;
  virtual void subscribeFailedToLoad(AdErrorEvent handler) = 0;
  virtual void subscribeClosed(AdEvent handler) = 0;
  virtual void load(const LoadRequest& request) = 0;
  virtual bool isLoaded() const = 0;  // from the loaded event until the ad is shown
  virtual void show() = 0;
  virtual ResponseInfo responseInfo() const = 0;
};

class RewardedAd {
 public:
  virtual ~RewardedAd() = default;
  virtual void subscribeLoaded(AdEvent handler) = 0;
  virtual void subscribeFailedToLoad(AdErrorEvent handler) = 0;
  virtual void subscribeUserEarnedReward(std::function<void(const Reward&)> handler) = 0;
  virtual void subscribeClosed(AdEvent handler) = 0;
  virtual void load(const LoadRequest& request) = 0;
  virtual bool isLoaded() const = 0;  // from the loaded event until the ad is shown
  virtual void show() = 0;
  virtual ResponseInfo responseInfo() const = 0;
};

class BannerView {
 public:
  virtual ~BannerView() = default;
  virtual void subscribeLoaded(AdEvent handler) = 0;
  virtual void subscribeFailedToLoad(AdErrorEvent handler) = 0;
  virtual void subscribeOpening(AdEvent handler) = 0;
  virtual void subscribeClosed(AdEvent handler) = 0;
  virtual void load(const LoadRequest& request) = 0;
  virtual void show() = 0;
  virtual void hide() = 0;
  virtual void destroy() = 0;  // removes the view; it raises no further events
  virtual ResponseInfo responseInfo() const = 0;
};

class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  virtual void subscribeDismissed(AdEvent handler) = 0;
  virtual void subscribeFailedToPresent(AdErrorEvent handler) = 0;
  virtual void subscribePresented(AdEvent handler) = 0;
  virtual void subscribeImpressionRecorded(AdEvent handler) = 0;
  virtual void subscribePaid(std::function<void(const PaidValue&)> handler) = 0;
  virtual void show() = 0;
};

// Receives the loaded ad, or (ad null) the load error.
using AppOpenLoaded = std::function<void(std::shared_ptr<AppOpenAd> ad, std::optional<AdError> error)>;

class AdsSdk {
 public:
  virtual ~AdsSdk() = default;
  virtual void initialize(std::function<void(const InitializationStatus&)> completion) = 0;
  virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& placementId) = 0;
  virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& placementId) = 0;
  // The anchored adaptive banner size for portrait orientation at the full screen width.
  virtual AdSize portraitAnchoredAdaptiveBannerSizeAtFullWidth() = 0;
  virtual std::shared_ptr<BannerView> createBanner(const std::string& placementId, AdSize size,
                                                   BannerAnchor position) = 0;
  virtual void loadAppOpen(const std::string& placementId, ScreenOrientation orientation, const LoadRequest& request,
                           AppOpenLoaded completion) = 0;
};

// The installed SDK, or nullptr when none is. Any thread.
AdsSdk* sdk();
// Engine only; nullptr uninstalls. The installer keeps the SDK alive while it is installed.
void installSdk(AdsSdk* s);

}  // namespace platform::ads
