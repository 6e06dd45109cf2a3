/*
 * Drives the ads SDK for one adapter: initialization completes on an SDK thread, whose callback
 * requests each ad kind enabled in the settings, and later callbacks record what loaded and
 * request the next ad after one closes. Ad objects sit in shared handles because the main thread
 * shows them while SDK threads load and replace them. Interstitial and rewarded objects are
 * created once and reloaded, a banner request makes a new view, and an app-open ad arrives through
 * its load callback. The settings must be taken before the first SDK call, and leaving the scene
 * must cut the callbacks before the banner goes.
 */
#include "ads/AdapterAdMob.h"

#include <utility>

#include "ads/ThreadSaveExecutor.h"
#include "platform/host.h"

namespace marbles {

namespace ads = platform::ads;

std::atomic<bool> AdapterAdMob::interstitialLoaded_{false};
std::atomic<bool> AdapterAdMob::rewardedAdLoaded_{false};
std::atomic<bool> AdapterAdMob::bannerLoaded_{false};

namespace {
platform::ComponentRef<AdapterAdMob> instance;  // main thread
}  // namespace

// The lifeline is shared with each wrapped callback, so it outlives the adapter for as long as the
// SDK holds one of them.
AdapterAdMob::AdapterAdMob() : lifeline_(std::make_shared<Lifeline<AdapterAdMob>>(this)) {}

// Also here for an adapter whose object never became active: no destruction step ran for it.
AdapterAdMob::~AdapterAdMob() { leaveScene(); }

AdapterAdMob* AdapterAdMob::Instance() { return instance.get(); }

void AdapterAdMob::ResetForTests() {
  interstitialLoaded_.store(false);
  rewardedAdLoaded_.store(false);
  bannerLoaded_.store(false);
  instance = {};
}

template <class... Args>
auto AdapterAdMob::guarded(void (AdapterAdMob::*handler)(Args...)) {
  // Captures the lifeline and not the adapter itself: the SDK may call long after the adapter is
  // gone, and the handler must then be skipped without touching it. Each handler given to the SDK
  // has to go through here.
  return [line = lifeline_, handler](auto&&... args) {
    line->enter([&](AdapterAdMob& self) { (self.*handler)(std::forward<decltype(args)>(args)...); });
  };
}

void AdapterAdMob::load() {
  instance.bind(object(), this);
  ThreadSaveExecutor::Prepare();
}

void AdapterAdMob::destruction() { leaveScene(); }

void AdapterAdMob::leaveScene() {
  // First: waits for callbacks inside and turns away every later one, so none can request a
  // new banner view after this one is destroyed.
  lifeline_->cut();
  // The exchange empties the handle, so when the destructor runs this again after destruction() it
  // finds null and does not destroy the view twice.
  if (auto view = BannerView.exchange(nullptr)) view->destroy();
}

void AdapterAdMob::takeSettings() {
  if (settingsTaken_.load()) return;
  settings_ = {Placements(), BannerPosition, AndroidAppOpen};
  // Set after the settings are written, so a thread that reads true here also sees the complete
  // settings.
  settingsTaken_.store(true);
}

// ----- contract operations (main thread) -----

void AdapterAdMob::Initialize() {
  // The flag turns true in OnInitialized, when the SDK answers, not when the request is sent.
  if (Initialized()) return;
  Event("Initialize");
  // Has to come before initialize: OnInitialized reads the settings on an SDK thread and may run
  // at once.
  takeSettings();
  ads::AdsSdk* sdk = ads::sdk();
  if (!sdk) {
    platform::logWarning(ClassName() + ": no ads SDK is installed; the network stays uninitialized.");
    return;
  }
  sdk->initialize(guarded(&AdapterAdMob::OnInitialized));
}

bool AdapterAdMob::IsReadyInterstitial() {
  // Reads the handle once, so the null check and the call concern the same ad even if another
  // thread changes the handle in between.
  auto ad = Interstitial.load();
  return ad && ad->isLoaded();
}

bool AdapterAdMob::IsReadyRewarded() {
  auto ad = RewardedAd.load();
  return ad && ad->isLoaded();
}

// Reads the process-wide flag set by OnBannerLoaded; the view itself is not asked.
bool AdapterAdMob::IsReadyBanner() { return BannerLoaded(); }

void AdapterAdMob::ShowInterstitial() {
  Event("ShowInterstitial");
  if (auto ad = Interstitial.load()) ad->show();
}

void AdapterAdMob::ShowRewarded(Action rewardAction) {
  Event("ShowRewarded");
  // Stored before the ad is shown, because the reward may be reported on another thread right away
  // and GiveReward would then find nothing to run. When no ad is held, the action stays waiting
  // until it is replaced or the adapter is destroyed.
  SetRewardAction(std::move(rewardAction));
  if (auto ad = RewardedAd.load()) ad->show();
}

void AdapterAdMob::ShowBanner() {
  Event("ShowBanner");
  if (auto view = BannerView.load()) view->show();
}

void AdapterAdMob::HideBanner() {
  Event("HideBanner");
  if (auto view = BannerView.load()) view->hide();
}

// Needs an ad in hand and none on screen: the shown ad stays in its handle until it is dismissed,
// so the handle alone would still say ready.
bool AdapterAdMob::IsReadyAppOpen() const { return AppOpenAd.load() && !_present.load(); }

void AdapterAdMob::ShowAppOpen() {
  Event("ShowAppOpen");
  auto ad = AppOpenAd.load();
  if (!ad) return;
  // The handlers are attached before show so that no event of this presentation is missed.
  ad->subscribeDismissed(guarded(&AdapterAdMob::OnAdDidDismissFullScreenContent));
  ad->subscribeFailedToPresent(guarded(&AdapterAdMob::OnAdFailedToPresentFullScreenContent));
  ad->subscribePresented(guarded(&AdapterAdMob::OnAdDidPresentFullScreenContent));
  ad->subscribeImpressionRecorded(guarded(&AdapterAdMob::OnAdDidRecordImpression));
  ad->subscribePaid(guarded(&AdapterAdMob::OnPaidEvent));
  ad->show();
}

// ----- load requests (any thread) -----

void AdapterAdMob::RequestInterstitial() {
  takeSettings();
  auto ad = Interstitial.load();
  // Only the first request creates the object and attaches handlers. Later ones, such as the
  // reload after closing, reuse it, so each event is handled once and not once per load.
  if (!ad) {
    ads::AdsSdk* sdk = ads::sdk();
    if (!sdk) return;
    auto created = sdk->createInterstitial(settings_.placements.Interstitial);
    created->subscribeLoaded(guarded(&AdapterAdMob::OnInterstitialLoaded));
    created->subscribeOpening(guarded(&AdapterAdMob::OnInterstitialOpened));
    created->subscribeFailedToLoad(guarded(&AdapterAdMob::OnInterstitialFailedToLoad));
    created->subscribeClosed(guarded(&AdapterAdMob::OnInterstitialClosed));
    // Published after the handlers are attached, so another thread that finds the ad can load it
    // without losing events. The result is the object that stayed in the handle, which may be the
    // other thread's.
    ad = Interstitial.storeIfEmpty(std::move(created));  // a racing request keeps one object
  }
  ad->load(ads::LoadRequest{});
}

void AdapterAdMob::RequestRewardedAd() {
  takeSettings();
  auto ad = RewardedAd.load();
  if (!ad) {
    ads::AdsSdk* sdk = ads::sdk();
    if (!sdk) return;
    auto created = sdk->createRewarded(settings_.placements.Rewarded);
    created->subscribeLoaded(guarded(&AdapterAdMob::OnRewardedAdLoaded));
    created->subscribeFailedToLoad(guarded(&AdapterAdMob::OnRewardedAdFailedToLoad));
    created->subscribeUserEarnedReward(guarded(&AdapterAdMob::OnRewardedAdUserEarnedReward));
    created->subscribeClosed(guarded(&AdapterAdMob::OnRewardedAdClosed));
    // Keeps one object among racing requests, as for interstitials; the load below then goes to
    // the one kept.
    ad = RewardedAd.storeIfEmpty(std::move(created));
  }
  ad->load(ads::LoadRequest{});
}

void AdapterAdMob::RequestBanner() {
  takeSettings();
  ads::AdsSdk* sdk = ads::sdk();
  if (!sdk) return;
  auto view = sdk->createBanner(settings_.placements.Banner, sdk->portraitAnchoredAdaptiveBannerSizeAtFullWidth(),
                                settings_.bannerPosition);
  // Stored before load, since OnBannerLoaded looks the view up here for its log line and
  // leaveScene finds the view to destroy here.
  BannerView.store(view);  // a view held before is replaced, not destroyed
  view->subscribeLoaded(guarded(&AdapterAdMob::OnBannerLoaded));
  view->subscribeFailedToLoad(guarded(&AdapterAdMob::OnBannerFailedToLoad));
  view->subscribeOpening(guarded(&AdapterAdMob::OnBannerOpening));
  view->subscribeClosed(guarded(&AdapterAdMob::OnBannerClosed));
  view->load(ads::LoadRequest{});
  view->hide();  // invisible until ShowBanner
}

void AdapterAdMob::RequestAppOpen() {
  takeSettings();
  ads::AdsSdk* sdk = ads::sdk();
  if (!sdk) return;
  ads::LoadRequest request;
  // No ad object exists on this side until OnAppOpenAdLoaded receives one, so the handle is left
  // as it is meanwhile.
  sdk->loadAppOpen(AppOpenPlacement().PlacementId, ads::ScreenOrientation::Portrait, request,
                   guarded(&AdapterAdMob::OnAppOpenAdLoaded));
}

// ----- SDK callbacks (any thread): the log line first, then the effect -----

// The text is complete before it is queued, so the line is still written when the adapter's
// scene is unloaded before the drain, in its place among the other tasks.
void AdapterAdMob::QueueLine(std::string line) {
  ThreadSaveExecutor::Execute([line = std::move(line)] { platform::logInfo(line); });
}

void AdapterAdMob::QueueEvent(std::string_view eventName) { QueueLine(EventLine(eventName)); }

void AdapterAdMob::QueueEvent(std::string_view eventName, std::string_view paramName, std::string_view paramValue) {
  QueueLine(EventLine(eventName, paramName, paramValue));
}

void AdapterAdMob::OnInitialized(const ads::InitializationStatus& status) {
  QueueEvent("OnInitialized");
  SetInitialized();
  const Settings& s = settings_;
  // Each kind is requested only if its placement asks for it. Kinds left out here are loaded only
  // when someone calls their request method.
  if (s.placements.LoadInterstitial) RequestInterstitial();
  if (s.placements.LoadRewarded) RequestRewardedAd();
  if (s.placements.LoadBanner) RequestBanner();
  if (AppOpenPlacement().Load) RequestAppOpen();
  // The states of the mediated networks are only logged; one that is not ready holds back neither
  // the flag nor the requests above. States other than these two leave no line.
  for (const auto& [className, state] : status.adapterStatusMap) {
    if (state == ads::InitializationState::NotReady)
      QueueEvent("AdapterNotReady", "Adapter", className);
    else if (state == ads::InitializationState::Ready)
      QueueEvent("AdapterReady", "Adapter", className);
  }
}

namespace {
template <class Ad>
std::string mediationAdapterOf(const SharedHandle<Ad>& handle) {
  // An empty handle gives an empty name, so the log line is still written.
  auto ad = handle.load();
  return ad ? ad->responseInfo().mediationAdapterClassName : std::string();
}
}  // namespace

void AdapterAdMob::OnInterstitialLoaded() {
  QueueEvent("OnInterstitialLoaded", "MediationAdapter", mediationAdapterOf(Interstitial));
  interstitialLoaded_.store(true);
}

void AdapterAdMob::OnInterstitialOpened() { QueueEvent("OnInterstitialOpened"); }

void AdapterAdMob::OnInterstitialFailedToLoad(const ads::AdError& error) {
  // A failure is logged and starts no new load, unlike closing.
  QueueEvent("OnInterstitialFailedToLoad", "Error", error.message);
}

void AdapterAdMob::OnInterstitialClosed() {
  QueueEvent("OnInterstitialClosed");
  // A shown ad is used up, so the next one is loaded into the same object as soon as this one
  // closes.
  RequestInterstitial();
}

void AdapterAdMob::OnRewardedAdLoaded() {
  QueueEvent("OnRewardedAdLoaded", "MediationAdapter", mediationAdapterOf(RewardedAd));
  rewardedAdLoaded_.store(true);
}

void AdapterAdMob::OnRewardedAdFailedToLoad(const ads::AdError& error) {
  QueueEvent("OnRewardedAdFailedToLoad", "Error", error.message);
}

void AdapterAdMob::OnRewardedAdUserEarnedReward(const ads::Reward& reward) {
  QueueEvent("OnRewardedAdUserEarnedReward: " + reward.type + " / " + LogValue(reward.amount).text() + ".");
  GiveReward();  // queued after its line, so the line comes first in the same drain
}

void AdapterAdMob::OnRewardedAdClosed() {
  QueueEvent("OnRewardedAdClosed");
  // Leaves the waiting completion alone, so a reward reported after the close is still given,
  // provided no later show has replaced the completion.
  RequestRewardedAd();
}

void AdapterAdMob::OnBannerLoaded() {
  QueueEvent("OnBannerLoaded", "MediationAdapter", mediationAdapterOf(BannerView));
  bannerLoaded_.store(true);
}

void AdapterAdMob::OnBannerFailedToLoad(const ads::AdError& error) {
  QueueEvent("OnBannerFailedToLoad", "Error", error.message);
}

void AdapterAdMob::OnBannerOpening() { QueueEvent("OnBannerOpening"); }

void AdapterAdMob::OnBannerClosed() { QueueEvent("OnBannerClosed"); }

void AdapterAdMob::OnAppOpenAdLoaded(std::shared_ptr<ads::AppOpenAd> appOpenAd,
                                     const std::optional<ads::AdError>& args) {
  // An error means that no ad came; the handle keeps what it held.
  if (args) {
    QueueEvent("OnAppOpenAdFailedToLoad", "Error", args->message);
    return;
  }
  QueueEvent("OnAppOpenAdLoaded");
  AppOpenAd.store(std::move(appOpenAd));
}

void AdapterAdMob::OnAdDidPresentFullScreenContent() {
  QueueEvent("OnAdDidPresentFullScreenContent");
  _present.store(true);
}

void AdapterAdMob::OnAdDidDismissFullScreenContent() {
  QueueEvent("OnAdDidDismissFullScreenContent");
  _present.store(false);
  // Emptied before the new request: its callback may store the next ad from another thread at
  // once, and clearing afterwards would throw that ad away.
  AppOpenAd.store(nullptr);
  RequestAppOpen();
}

void AdapterAdMob::OnAdFailedToPresentFullScreenContent(const ads::AdError& error) {
  QueueEvent("OnAdFailedToPresentFullScreenContent", "Error", error.message);
  // Drops the ad that could not be shown and asks for another, in the same order as after a
  // dismissal. The _present flag is not touched, since only a successful presentation sets it.
  AppOpenAd.store(nullptr);
  RequestAppOpen();
}

void AdapterAdMob::OnAdDidRecordImpression() { QueueEvent("OnAdDidRecordImpression"); }

void AdapterAdMob::OnPaidEvent(const ads::PaidValue& value) {
  (void)value;  // the paid value is not logged
  QueueEvent("OnPaidEvent");
}

}  // namespace marbles
