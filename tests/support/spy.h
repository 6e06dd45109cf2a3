#pragma once

// A component that records every step it receives as "id:step" in a shared journal, and a
// Faulty component whose per-frame step writes the store and then uses its unset reference.

#include <functional>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/registry.h"

namespace testsupport {

inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

class Spy : public platform::Component {
 public:
  void note(const std::string& step) { journal().push_back(id + ":" + step); }
  void load() override { note("load"); }
  void sceneStart() override {
    note("start");
    if (repeatEvery >= 0) repeat(0, repeatEvery, [this] { note("repeat"); });
  }
  void frame() override {
    note("frame");
    if (destroySelf) self().destroy();
    if (!loadOnFrame.empty()) platform::host().loadScene(loadOnFrame);
    if (onFrame) onFrame();
  }
  void triggerEnter(platform::Object entrant) override { note("enter " + (entrant ? entrant->name() : "?")); }
  void activated() override { note("on"); }
  void deactivated() override { note("off"); }
  void destruction() override { note("gone"); }
  void mark() { note("mark"); }
  void endSteps() { endFrameSteps(); }
  void say(const std::string& what) { note("say " + what); }

  std::string id;
  float repeatEvery = -1;  // >= 0: a repeat from scene start with this period
  bool destroySelf = false;
  std::string loadOnFrame;
  std::function<void()> onFrame;  // run at the end of its per-frame step
  platform::ObjectRef other;
};

class Faulty : public platform::Component {
 public:
  void frame() override {
    platform::store().SetInt("before", 1);
    target->setActive(false);  // unset: the step ends here
    platform::store().SetInt("after", 1);
  }
  platform::ObjectRef target;
};

inline void registerSpies(platform::Registry& reg) {
  platform::Registrar<Spy>(reg, "Spy")
      .field("id", &Spy::id)
      .field("repeatEvery", &Spy::repeatEvery)
      .field("destroySelf", &Spy::destroySelf)
      .field("loadOnFrame", &Spy::loadOnFrame)
      .field("other", &Spy::other)
      .op("mark", &Spy::mark)
      .op("say", &Spy::say);
  platform::Registrar<Faulty>(reg, "Faulty").field("target", &Faulty::target);
}

}  // namespace testsupport
