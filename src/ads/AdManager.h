#pragma once

// Shows ads through the scene's adapters, choosing per ad kind the first ready adapter in
// the order of that kind's waterfall of provider names. Main thread only.

#include <functional>
#include <string>
#include <vector>

#include "ads/AdAdapter.h"
#include "ads/Logger.h"
#include "platform/object.h"

namespace marbles {

class AdManager : public Logger {
 public:
  using RewardCallback = std::function<void(AdAdapter* adapter)>;  // adapter: null if gone since

  std::vector<platform::ComponentRef<AdAdapter>> Adapters;
  bool AutoInitialize = true;
  std::vector<std::string> WaterfallInterstitial = DefaultWaterfall();
  std::vector<std::string> WaterfallRewarded = DefaultWaterfall();
  std::vector<std::string> WaterfallBanner = DefaultWaterfall();
  // Configuration flags that nothing reads.
  bool UseAdMob = false;
  bool UseIronSource = false;
  bool UseCorvidAds = false;
  bool UseVungle = false;
  bool UseRemoteWaterfall = false;
  bool FetchRemoteConfig = true;

  static std::vector<std::string> DefaultWaterfall() { return {"AdMob", "IronSource", "CorvidAds", "Vungle"}; }
  // The manager loaded last; may name a destroyed one (then absent).
  static AdManager* Instance();
  static void ResetForTests();

  void load() override;
  void sceneStart() override;

  void Initialize();
  bool IsReadyInterstitial();
  bool IsReadyRewarded();
  bool IsReadyBanner();
  void ShowInterstitial();
  // callback runs on the main thread, once, when the user has earned the reward.
  void ShowRewarded(RewardCallback callback);
  void ShowBanner();
  void HideBanner();

  // The live adapters of Adapters, ranked by their first position in waterfall (999 when
  // unnamed), ties in list order.
  std::vector<AdAdapter*> OrderAdapters(const std::vector<std::string>& waterfall) const;

 private:
  AdAdapter* choose(const std::vector<std::string>& waterfall, bool (AdAdapter::*ready)());
  bool anyReady(bool (AdAdapter::*ready)());
  static platform::ComponentRef<AdAdapter> refTo(AdAdapter* a);

  platform::ComponentRef<AdAdapter> _bannerAdapter;
};

}  // namespace marbles
