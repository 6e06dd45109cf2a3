/*
 * Binds the ad components' names, fields and operations to their C++ members. registerAds is the
 * entry point and uses one Registrar per class. What the network adapters have in common is
 * described once in adapterFields, which the placeholder adapters use alone and AdMob extends.
 */
#include "ads/register.h"

#include "ads/AdManager.h"
#include "ads/AdapterAdMob.h"
#include "ads/AdapterCorvidAds.h"
#include "ads/AdapterIronSource.h"
#include "ads/AdapterVungle.h"
#include "ads/Demo.h"
#include "ads/ThreadSaveExecutor.h"

namespace marbles {

namespace {

using platform::Registrar;
using platform::Registry;

// The scene fields every network adapter shares, and the operations the manager also uses.
template <class C>
Registrar<C>& adapterFields(Registrar<C>& r) {
  // Each C must offer these members under exactly these names, or the template fails to compile
  // for it. Both platforms' placements share one record description, so a field added to
  // placementsRecord appears under Android and iOS alike.
  r.field("AndroidKey", &C::AndroidKey)
      .record("AndroidPlacements", &C::AndroidPlacements, placementsRecord())
      .field("IOSKey", &C::IOSKey)
      .record("IOSPlacements", &C::IOSPlacements, placementsRecord())
      .op("Initialize", &C::Initialize)
      .op("ShowInterstitial", &C::ShowInterstitial)
      .op("ShowBanner", &C::ShowBanner)
      .op("HideBanner", &C::HideBanner);
  // Returned so that a caller can go on chaining fields of its own, as registerAdMob does.
  return r;
}

// For adapters with nothing beyond the shared set; the name is passed in because the template
// cannot derive it from C.
template <class C>
void registerPlaceholder(Registry& reg, const char* name) {
  Registrar<C> r(reg, name);
  adapterFields(r);
}

void registerAdMob(Registry& reg) {
  Registrar<AdapterAdMob> r(reg, "AdapterAdMob");
  // The shared members go in first, then the ones only this adapter registers: a banner position
  // chosen by name, an app-open placement per platform, and the separate request operations.
  adapterFields(r)
      .choice("BannerPosition", &AdapterAdMob::BannerPosition, {"Top", "Bottom"})
      .record("AndroidAppOpen", &AdapterAdMob::AndroidAppOpen, customPlacementRecord())
      .record("IOSAppOpen", &AdapterAdMob::IOSAppOpen, customPlacementRecord())
      .op("RequestInterstitial", &AdapterAdMob::RequestInterstitial)
      .op("RequestRewardedAd", &AdapterAdMob::RequestRewardedAd)
      .op("RequestBanner", &AdapterAdMob::RequestBanner)
      .op("RequestAppOpen", &AdapterAdMob::RequestAppOpen)
      .op("ShowAppOpen", &AdapterAdMob::ShowAppOpen);
}

void registerManager(Registry& reg) {
  Registrar<AdManager>(reg, "AdManager")
      .field("Adapters", &AdManager::Adapters)
      .field("AutoInitialize", &AdManager::AutoInitialize)
      .field("WaterfallInterstitial", &AdManager::WaterfallInterstitial)
      .field("WaterfallRewarded", &AdManager::WaterfallRewarded)
      .field("WaterfallBanner", &AdManager::WaterfallBanner)
      .field("UseAdMob", &AdManager::UseAdMob)
      .field("UseIronSource", &AdManager::UseIronSource)
      .field("UseCorvidAds", &AdManager::UseCorvidAds)
      .field("UseVungle", &AdManager::UseVungle)
      .field("UseRemoteWaterfall", &AdManager::UseRemoteWaterfall)
      .field("FetchRemoteConfig", &AdManager::FetchRemoteConfig)
      .op("Initialize", &AdManager::Initialize)
      .op("ShowInterstitial", &AdManager::ShowInterstitial)
      .op("ShowBanner", &AdManager::ShowBanner)
      .op("HideBanner", &AdManager::HideBanner);
  // The string "AdManager" here names Demo's reference field, not the component class registered
  // above.
  Registrar<Demo>(reg, "Demo")
      .field("AdManager", &Demo::AdManager)
      .field("StatusInterstitial", &Demo::StatusInterstitial)
      .op("UpdateStatus", &Demo::UpdateStatus)
      .op("ShowInterstitial", &Demo::ShowInterstitial)
      .op("ShowRewarded", &Demo::ShowRewarded)
      .op("ShowBanner", &Demo::ShowBanner);
}

}  // namespace

void registerAds(Registry& registry) {
  // Registered by name alone, with no fields or operations.
  Registrar<ThreadSaveExecutor>(registry, "ThreadSaveExecutor");
  registerManager(registry);
  registerPlaceholder<AdapterIronSource>(registry, "AdapterIronSource");
  registerPlaceholder<AdapterCorvidAds>(registry, "AdapterCorvidAds");
  registerPlaceholder<AdapterVungle>(registry, "AdapterVungle");
  registerAdMob(registry);
}

}  // namespace marbles
