#pragma once

// The working network adapter, on the mobile ads SDK of platform/ads_sdk.h.
//
// Threads: the contract operations run on the main thread; SDK completions and events on the
// SDK's threads. Every log line of a callback goes through ThreadSaveExecutor, so it is
// written on the main thread, in the order queued. Everything else a callback does (the
// Initialized flag, the loaded flags, _present, AppOpenAd, new load requests) happens on the
// callback's thread on atomic values. Callbacks enter through a Lifeline, so none reaches an
// adapter that is being destroyed. The settings (placements, banner position, app-open
// placement) are taken once, on the main thread, when the adapter first talks to the SDK.
// Callbacks are cut off when the object leaves the scene, before its banner is destroyed.

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "ads/AdAdapter.h"
#include "ads/Lifeline.h"
#include "ads/Placements.h"
#include "ads/SharedHandle.h"
#include "platform/ads_sdk.h"

namespace marbles {

class AdapterAdMob : public AdAdapter {
 public:
  AdapterAdMob();
  ~AdapterAdMob() override;

  platform::ads::BannerAnchor BannerPosition = platform::ads::BannerAnchor::Bottom;
  CustomPlacement AndroidAppOpen;
  CustomPlacement IOSAppOpen;  // read by nothing

  SharedHandle<platform::ads::InterstitialAd> Interstitial;
  SharedHandle<platform::ads::RewardedAd> RewardedAd;
  SharedHandle<platform::ads::BannerView> BannerView;
  SharedHandle<platform::ads::AppOpenAd> AppOpenAd;

  // Process-wide: set by the first load of the kind, never cleared. Any thread.
  static bool InterstitialLoaded() { return interstitialLoaded_.load(); }
  static bool RewardedAdLoaded() { return rewardedAdLoaded_.load(); }
  static bool BannerLoaded() { return bannerLoaded_.load(); }
  static AdapterAdMob* Instance();  // the adapter loaded last; main thread
  static void ResetForTests();

  void load() override;
  void destruction() override;

  std::optional<std::string> ProviderName() const override { return "AdMob"; }
  void Initialize() override;
  bool IsReadyInterstitial() override;
  bool IsReadyRewarded() override;
  bool IsReadyBanner() override;
  void ShowInterstitial() override;
  void ShowRewarded(Action rewardAction) override;
  void ShowBanner() override;
  void HideBanner() override;

  // Load requests; also run by the adapter's callbacks, so any thread.
  void RequestInterstitial();
  void RequestRewardedAd();
  void RequestBanner();
  void RequestAppOpen();
  bool IsReadyAppOpen() const;
  void ShowAppOpen();

 private:
  struct Settings {
    marbles::Placements placements;
    platform::ads::BannerAnchor bannerPosition = platform::ads::BannerAnchor::Bottom;
    CustomPlacement appOpen;
  };

  const CustomPlacement& AppOpenPlacement() const { return settings_.appOpen; }
  // Takes the scene settings on the first call; later calls (any thread) change nothing.
  void takeSettings();
  // Main thread, once the object leaves the scene: no callback acts afterwards, and the
  // banner view is destroyed.
  void leaveScene();

  // SDK callbacks.
  void OnInitialized(const platform::ads::InitializationStatus& status);
  void OnInterstitialLoaded();
  void OnInterstitialOpened();
  void OnInterstitialFailedToLoad(const platform::ads::AdError& error);
  void OnInterstitialClosed();
  void OnRewardedAdLoaded();
  void OnRewardedAdFailedToLoad(const platform::ads::AdError& error);
  void OnRewardedAdUserEarnedReward(const platform::ads::Reward& reward);
  void OnRewardedAdClosed();
  void OnBannerLoaded();
  void OnBannerFailedToLoad(const platform::ads::AdError& error);
  void OnBannerOpening();
  void OnBannerClosed();
  void OnAppOpenAdLoaded(std::shared_ptr<platform::ads::AppOpenAd> appOpenAd,
                         const std::optional<platform::ads::AdError>& args);
  void OnAdDidPresentFullScreenContent();
  void OnAdDidDismissFullScreenContent();
  void OnAdFailedToPresentFullScreenContent(const platform::ads::AdError& error);
  void OnAdDidRecordImpression();
  void OnPaidEvent(const platform::ads::PaidValue& value);

  // Queues a Logger line for the main thread. Any thread.
  void QueueEvent(std::string_view eventName);
  void QueueEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue);
  static void QueueLine(std::string line);

  // Wraps a member handler so that it enters through the lifeline.
  template <class... Args>
  auto guarded(void (AdapterAdMob::*handler)(Args...));

  std::shared_ptr<Lifeline<AdapterAdMob>> lifeline_;
  Settings settings_;  // written once, on the main thread, before the first SDK call
  std::atomic<bool> settingsTaken_{false};
  std::atomic<bool> _present{false};

  static std::atomic<bool> interstitialLoaded_;
  static std::atomic<bool> rewardedAdLoaded_;
  static std::atomic<bool> bannerLoaded_;
};

}  // namespace marbles
