/*
 * Picks one ad network for each show request: the live adapters are ranked by that ad kind's
 * waterfall, and the first that reports itself ready gets the call. Readiness queries need only a
 * yes or no, so they skip the ranking. Interstitial and rewarded shows keep nothing in the
 * manager, while a banner's adapter is remembered so that it can be hidden later. Adapters are
 * held as references that read as null once the component is gone, so each use checks them again.
 */
#include "ads/AdManager.h"

#include <algorithm>
#include <utility>

#include "ads/ThreadSaveExecutor.h"
#include "platform/host.h"

namespace marbles {

namespace {
platform::ComponentRef<AdManager> instance;
constexpr int kUnnamedRank = 999;
}  // namespace

AdManager* AdManager::Instance() { return instance.get(); }
void AdManager::ResetForTests() { instance = {}; }

// Null gives an empty reference, which lets ShowBanner pass its choice on before checking it.
platform::ComponentRef<AdAdapter> AdManager::refTo(AdAdapter* a) {
  platform::ComponentRef<AdAdapter> r;
  if (a) r.bind(a->object(), a);
  return r;
}

void AdManager::load() {
  instance.bind(object(), this);
  ThreadSaveExecutor::Prepare();
}

void AdManager::sceneStart() {
  if (AutoInitialize) Initialize();
}

void AdManager::Initialize() {
  Event("Initialize");
  for (auto& a : Adapters)
    if (AdAdapter* adapter = a.get()) adapter->Initialize();
}

bool AdManager::anyReady(bool (AdAdapter::*ready)()) {
  for (auto& a : Adapters)
    if (AdAdapter* adapter = a.get(); adapter && (adapter->*ready)()) return true;
  return false;
}

bool AdManager::IsReadyInterstitial() { return anyReady(&AdAdapter::IsReadyInterstitial); }
bool AdManager::IsReadyRewarded() { return anyReady(&AdAdapter::IsReadyRewarded); }
bool AdManager::IsReadyBanner() { return anyReady(&AdAdapter::IsReadyBanner); }

std::vector<AdAdapter*> AdManager::OrderAdapters(const std::vector<std::string>& waterfall) const {
  std::vector<std::pair<int, AdAdapter*>> ranked;
  for (const auto& a : Adapters) {
    AdAdapter* adapter = a.get();
    if (!adapter) continue;  // an empty or destroyed entry is no candidate
    int rank = kUnnamedRank;
    if (std::optional<std::string> name = adapter->ProviderName()) {
      auto it = std::find(waterfall.begin(), waterfall.end(), *name);
      // A name listed twice keeps its first position, since find stops there.
      if (it != waterfall.end()) rank = static_cast<int>(it - waterfall.begin());
    }
    ranked.emplace_back(rank, adapter);
  }
  // Must be stable to keep list order among equal ranks. With the default waterfall, adapters
  // listed as unnamed, IronSource, AdMob get ranks 999, 1, 0 and come out as AdMob, IronSource,
  // unnamed; an unnamed adapter is still tried, after the named ones.
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
  std::vector<AdAdapter*> out;
  out.reserve(ranked.size());
  for (const auto& [rank, adapter] : ranked) out.push_back(adapter);
  return out;
}

AdAdapter* AdManager::choose(const std::vector<std::string>& waterfall, bool (AdAdapter::*ready)()) {
  for (AdAdapter* adapter : OrderAdapters(waterfall))
    if ((adapter->*ready)()) return adapter;
  return nullptr;
}

void AdManager::ShowInterstitial() {
  AdAdapter* adapter = choose(WaterfallInterstitial, &AdAdapter::IsReadyInterstitial);
  if (!adapter) {
    platform::logWarning("Interstitial not ready.");
    return;
  }
  Event("ShowInterstitial", "Provider", adapter->ProviderName());
  adapter->ShowInterstitial();
}

void AdManager::ShowRewarded(RewardCallback callback) {
  AdAdapter* adapter = choose(WaterfallRewarded, &AdAdapter::IsReadyRewarded);
  if (!adapter) {
    platform::logWarning("Rewarded not ready.");
    // The callback is dropped without being run; the warning is the only sign.
    return;
  }
  Event("ShowRewarded", "Provider", adapter->ProviderName());
  // Runs from the task queue on the main thread; the adapter may be gone by then.
  adapter->ShowRewarded([callback = std::move(callback), chosen = refTo(adapter)] {
    // A reward already earned is still reported when the adapter is gone, with null in its place.
    if (callback) callback(chosen.get());
  });
}

void AdManager::ShowBanner() {
  AdAdapter* chosen = choose(WaterfallBanner, &AdAdapter::IsReadyBanner);
  AdAdapter* previous = _bannerAdapter.get();
  // Hides the old banner even when nothing is ready now, so a failed switch leaves none
  // remembered. When the same adapter is chosen again it is shown without being hidden first.
  if (previous && previous != chosen) previous->HideBanner();
  _bannerAdapter = refTo(chosen);
  if (!chosen) {
    platform::logWarning("Banner not ready.");
    return;
  }
  Event("ShowBanner", "Provider", chosen->ProviderName());
  chosen->ShowBanner();
}

void AdManager::HideBanner() {
  if (AdAdapter* adapter = _bannerAdapter.get()) adapter->HideBanner();
}

}  // namespace marbles
