#pragma once

// A runtime per test with the engine's and the flow module's components registered, the tiny
// scene catalogue of flow_scenes.h, the log and opened links captured, and the process-wide
// statics reset as in a new process.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/engine_components.h"
#include "engine/store/store.h"
#include "flow/neznicit.h"
#include "flow/register.h"
#include "flow/transfer_data.h"
#include "flow_scenes.h"
#include "support/fixture.h"

namespace flowtest {

inline void resetProcessStatics() {
  marbles::transfer_data::resetStatics();
  marbles::neznicit::resetStatics();
}

class FlowTest : public ::testing::Test, protected testsupport::CapturedLog {
 protected:
  FlowTest() {
    resetProcessStatics();
    engine::registerEngineComponents(registry);
    marbles::registerFlow(registry);
    rt = newRuntime();
  }
  ~FlowTest() override {
    rt.reset();
    resetProcessStatics();
  }

  std::unique_ptr<engine::Runtime> newRuntime(std::unique_ptr<engine::Store> saved = nullptr,
                                              double frameSeconds = 1.0 / 60) {
    engine::RuntimeOptions o = testsupport::captureOptions(logs, &registry);
    o.store = std::move(saved);
    o.frameSeconds = frameSeconds;
    o.linkOpener = [this](std::string_view url) {
      links.emplace_back(url);
      return linkOpens;
    };
    auto made = std::make_unique<engine::Runtime>(std::move(o));
    addFlowScenes(*made);
    return made;
  }

  // Replaces the runtime; the old one goes first, since one host runs at a time.
  void replaceRuntime(std::unique_ptr<engine::Store> saved = nullptr, double frameSeconds = 1.0 / 60) {
    rt.reset();
    rt = newRuntime(std::move(saved), frameSeconds);
  }

  // A new process on the saved-state file at path: the old runtime (and its store) goes first,
  // and the process-wide statics start afresh.
  void restartProcess(const std::string& path) {
    rt.reset();
    resetProcessStatics();
    rt = newRuntime(engine::Store::open(path));
  }

  // Starts scene from the tiny catalogue of flow_scenes.h and runs its first frame.
  void play(std::string_view scene) {
    ASSERT_TRUE(rt->start(scene));
    rt->frame();
  }

  platform::SaveStore& store() { return rt->store(); }

  // A component on a new root object of the running scene.
  template <class C>
  C& add(std::string_view objectName) {
    return rt->create(objectName)->add<C>();
  }

  std::vector<std::string> links;
  bool linkOpens = true;
  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
};

// Every stored key as "key=value", sorted by key, for whole-store comparisons.
inline std::vector<std::string> storeDump(engine::Runtime& rt) {
  std::vector<std::string> out;
  for (const engine::Store::Entry& e : rt.saveStore().entries()) out.push_back(e.key + "=" + e.value);
  return out;
}

}  // namespace flowtest
