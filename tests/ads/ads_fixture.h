#pragma once

// A runtime with the ad components registered, a simulated ad network installed in Wait
// mode, the log captured with the thread that wrote each line, and every process-wide ad
// value reset around each test.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ads/AdManager.h"
#include "ads/AdapterAdMob.h"
#include "ads/ThreadSaveExecutor.h"
#include "ads/register.h"
#include "engine/ads_sdk/register.h"
#include "engine/ads_sdk/simulated_network.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "platform/ads_sdk.h"
#include "support/wait.h"

namespace adstest {

struct Line {
  platform::LogLevel level;
  std::string text;
  std::thread::id thread;
};

class Log {
 public:
  void add(platform::LogLevel level, std::string_view text) {
    std::lock_guard lock(m_);
    lines_.push_back({level, std::string(text), std::this_thread::get_id()});
  }
  std::vector<Line> lines() const {
    std::lock_guard lock(m_);
    return lines_;
  }
  // Information lines that start with prefix, in order.
  std::vector<std::string> info(std::string_view prefix = "") const {
    std::vector<std::string> out;
    for (const Line& l : lines())
      if (l.level == platform::LogLevel::Info && std::string_view(l.text).substr(0, prefix.size()) == prefix)
        out.push_back(l.text);
    return out;
  }
  std::vector<std::string> at(platform::LogLevel level) const {
    std::vector<std::string> out;
    for (const Line& l : lines())
      if (l.level == level) out.push_back(l.text);
    return out;
  }
  void clear() {
    std::lock_guard lock(m_);
    lines_.clear();
  }

 private:
  mutable std::mutex m_;
  std::vector<Line> lines_;
};

// An SDK that holds every initialization completion until the test delivers it, and serves
// banner views only (the adapters here load nothing else).
class HeldSdk : public platform::ads::AdsSdk {
 public:
  class Banner : public platform::ads::BannerView {
   public:
    void subscribeLoaded(platform::ads::AdEvent) override {}
    void subscribeFailedToLoad(platform::ads::AdErrorEvent) override {}
    void subscribeOpening(platform::ads::AdEvent) override {}
    void subscribeClosed(platform::ads::AdEvent) override {}
    void load(const platform::ads::LoadRequest&) override {}
    void show() override {}
    void hide() override {}
    void destroy() override {
      ++destroyed;
      if (onDestroy) onDestroy();
    }
    platform::ads::ResponseInfo responseInfo() const override { return {}; }

    int destroyed = 0;
    std::function<void()> onDestroy;  // runs on the thread that destroys the view
  };

  void initialize(std::function<void(const platform::ads::InitializationStatus&)> completion) override {
    std::lock_guard lock(m);
    completions.push_back(std::move(completion));
  }
  std::shared_ptr<platform::ads::InterstitialAd> createInterstitial(const std::string&) override { return nullptr; }
  std::shared_ptr<platform::ads::RewardedAd> createRewarded(const std::string&) override { return nullptr; }
  platform::ads::AdSize portraitAnchoredAdaptiveBannerSizeAtFullWidth() override { return {360, 54}; }
  std::shared_ptr<platform::ads::BannerView> createBanner(const std::string&, platform::ads::AdSize,
                                                          platform::ads::BannerAnchor anchor) override {
    std::lock_guard lock(m);
    anchors.push_back(anchor);
    banners.push_back(std::make_shared<Banner>());
    return banners.back();
  }
  void loadAppOpen(const std::string&, platform::ads::ScreenOrientation, const platform::ads::LoadRequest&,
                   platform::ads::AppOpenLoaded) override {}

  // Delivers completion i on a thread of the SDK's own.
  void complete(std::size_t i) {
    std::function<void(const platform::ads::InitializationStatus&)> c;
    {
      std::lock_guard lock(m);
      c = completions.at(i);
    }
    std::thread([c] { c({}); }).join();
  }
  std::size_t bannerCount() {
    std::lock_guard lock(m);
    return banners.size();
  }

  std::mutex m;
  std::vector<std::function<void(const platform::ads::InitializationStatus&)>> completions;
  std::vector<std::shared_ptr<Banner>> banners;
  std::vector<platform::ads::BannerAnchor> anchors;  // of every banner created, in order
};

inline void resetAds() {
  marbles::ThreadSaveExecutor::ResetForTests();
  marbles::AdManager::ResetForTests();
  marbles::AdapterAdMob::ResetForTests();
}

// Network timings that make each stage a distinct step of the clock.
inline engine::ads_sdk::NetworkConfig testConfig() {
  engine::ads_sdk::NetworkConfig c;
  c.initDelay = 1;
  c.loadDelay = 2;
  c.showDelay = 1;
  c.viewSeconds = 3;
  c.adapters = {{"SimA", platform::ads::InitializationState::Ready},
                {"SimB", platform::ads::InitializationState::NotReady}};
  return c;
}

class AdsTest : public ::testing::Test {
 protected:
  AdsTest() {
    resetAds();
    marbles::registerAds(registry_);
    engine::registerAdsSdkComponents(registry_);
    engine::RuntimeOptions o;
    o.log = [this](platform::LogLevel l, std::string_view t) { log_.add(l, t); };
    o.registry = &registry_;
    runtime_ = std::make_unique<engine::Runtime>(std::move(o));
    network_ = std::make_unique<engine::ads_sdk::ScopedNetwork>(testConfig());
  }
  ~AdsTest() override {
    network_.reset();  // joins the workers while the runtime still stands
    runtime_.reset();
    resetAds();
  }

  engine::ads_sdk::SimulatedNetwork& network() { return **network_; }

  // A component of type T on a new object, fields set by init before it is attached.
  template <class T, class Init>
  T& make(std::string_view name, Init init) {
    auto c = std::make_unique<T>();
    init(*c);
    platform::Object o = runtime_->create(name);
    return static_cast<T&>(o->attach(std::move(c)));
  }
  template <class T>
  T& make(std::string_view name) {
    return make<T>(name, [](T&) {});
  }

  // Moves the network's clock on (callbacks run on a worker) and runs two frames, so that
  // the lines they queued are drained on the main thread.
  void step(double seconds) {
    network().advance(seconds);
    runtime_->frames(2);
  }

  std::thread::id mainThread_ = std::this_thread::get_id();
  platform::Registry registry_;
  Log log_;
  std::unique_ptr<engine::Runtime> runtime_;
  std::unique_ptr<engine::ads_sdk::ScopedNetwork> network_;
};

}  // namespace adstest
