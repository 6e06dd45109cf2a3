#pragma once

// The contract between the ad manager and one ad network, with the network's scene
// configuration. The base never has an ad ready and shows nothing.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/Logger.h"
#include "ads/Placements.h"

namespace marbles {

class AdAdapter : public Logger {
 public:
  using Action = std::function<void()>;

  ~AdAdapter() override;

  std::string AndroidKey;
  marbles::Placements AndroidPlacements;
  std::string IOSKey;
  marbles::Placements IOSPlacements;

  // The network's name as the waterfall lists write it; the base has none.
  virtual std::optional<std::string> ProviderName() const { return std::nullopt; }
  // All of the following: main thread.
  virtual void Initialize() {}
  virtual bool IsReadyInterstitial() { return false; }
  virtual bool IsReadyRewarded() { return false; }
  virtual bool IsReadyBanner() { return false; }
  virtual void ShowInterstitial() {}
  virtual void ShowRewarded(Action callback);  // holds callback until the reward is earned
  virtual void ShowBanner() {}
  virtual void HideBanner() {}

  // True once the network reported its initialization complete; never reset. Any thread.
  bool Initialized() const { return initialized_.load(); }

 protected:
  AdAdapter() = default;

  void SetInitialized() { initialized_.store(true); }
  const std::string& Key() const { return AndroidKey; }
  const marbles::Placements& Placements() const { return AndroidPlacements; }

  // Any thread. Hands the waiting completion, if any, to the main-thread task queue and
  // clears it: one atomic exchange, so a completion runs at most once per show.
  void GiveReward();
  // Replaces the waiting completion (an earlier one is dropped, never run). Any thread.
  void SetRewardAction(Action action);
  bool HasRewardAction() const { return rewardAction_.load() != nullptr; }

 private:
  std::atomic<bool> initialized_{false};
  std::atomic<Action*> rewardAction_{nullptr};  // RewardAction: owned; null when absent
};

}  // namespace marbles
