/*
 * Polls interstitial readiness into a coloured light and passes the rewarded and banner requests
 * to the manager, each behind its own readiness check.
 */
#include "ads/Demo.h"

#include "platform/host.h"

namespace marbles {

namespace {
constexpr platform::Colour kGreen{0, 1, 0, 1};
constexpr platform::Colour kRed{1, 0, 0, 1};
}  // namespace

void Demo::sceneStart() {
  repeat(1.0f, 1.0f, [this] { UpdateStatus(); });
}

void Demo::UpdateStatus() {
  const bool ready = AdManager->IsReadyInterstitial();
  StatusInterstitial->setColour(ready ? kGreen : kRed);
}

void Demo::ShowInterstitial() {}

void Demo::ShowRewarded() {
  // A request made before an ad is ready is dropped, not kept for later.
  if (!AdManager->IsReadyRewarded()) return;
  AdManager->ShowRewarded([](AdAdapter*) { platform::logInfo("Reward callback!"); });
}

void Demo::ShowBanner() {
  if (AdManager->IsReadyBanner()) AdManager->ShowBanner();
}

}  // namespace marbles
