#pragma once

// A runtime on the game's scene files with the engine's, the ads' and the simulated network's
// components, each log line stamped with the frame it came in, and every process-wide ad value
// reset around it.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ads/register.h"
#include "ads_fixture.h"
#include "engine/ads_sdk/register.h"
#include "engine/runtime/engine_components.h"
#include "engine/runtime/runtime.h"

namespace adstest {

struct Stamped {
  std::uint64_t frame;
  platform::LogLevel level;
  std::string text;
  friend bool operator==(const Stamped&, const Stamped&) = default;
};

class SceneRuntime {
 public:
  // interactive: a player at a window, who may close the ads.
  explicit SceneRuntime(bool interactive = false) {
    resetAds();
    engine::registerEngineComponents(registry);
    marbles::registerAds(registry);
    engine::registerAdsSdkComponents(registry);
    engine::RuntimeOptions o;
    o.scenesDir = std::string(MARBLES_SOURCE_DIR) + "/scenes";
    o.registry = &registry;
    o.interactive = interactive;
    o.log = [this](platform::LogLevel l, std::string_view t) {
      lines.push_back({rt ? rt->frameCount() : 0, l, std::string(t)});
    };
    rt = std::make_unique<engine::Runtime>(std::move(o));
  }
  ~SceneRuntime() {
    rt.reset();
    resetAds();
  }
  SceneRuntime(const SceneRuntime&) = delete;
  SceneRuntime& operator=(const SceneRuntime&) = delete;

  // The frame of the first line that reads text; 0 when none does.
  std::uint64_t frameOf(const std::string& text) const {
    for (const Stamped& s : lines)
      if (s.text == text) return s.frame;
    return 0;
  }
  bool logged(const std::string& text) const {
    for (const Stamped& s : lines)
      if (s.text == text) return true;
    return false;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const Stamped& s : lines) out.push_back(s.text);
    return out;
  }

  platform::Registry registry;
  std::vector<Stamped> lines;
  std::unique_ptr<engine::Runtime> rt;
};

}  // namespace adstest
