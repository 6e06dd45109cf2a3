#pragma once

#include "engine/runtime/kept_flag.h"
#include "platform/component.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace engine {

inline constexpr std::string_view kShowFpsKey = "engine/window/show-fps";  // int: 1 shown

// Shows the frame-rate counter only to those who ask for it: with the player's "Show FPS"
// setting (kept across launches, switched by DisplaySettings) or in a developer's run
// (--debug-draw).
class FpsSetting : public platform::Component {
 public:
  void load() override { flag_.attach(*this); }
  void sceneStart() override { show(); }
  void destruction() override { flag_.detach(); }
  void Toggle();

  platform::ObjectRef counter;  // the counter's object, shown or hidden

 private:
  void show();
  KeptFlag flag_{kShowFpsKey};
};

void registerFpsSetting(platform::Registry& registry);

}  // namespace engine
