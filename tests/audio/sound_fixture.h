#pragma once

// A runtime with the engine's and the sound components, and a silent sound system beside it
// (no device: the record of what was played is all there is to hear).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/register.h"
#include "engine/audio/sound_system.h"
#include "engine/runtime/engine_components.h"
#include "support/fixture.h"

namespace soundtest {

using engine::audio::Clip;
using engine::audio::SoundEvent;

class SoundTest : public ::testing::Test, protected testsupport::CapturedLog {
 protected:
  SoundTest() {
    engine::registerEngineComponents(registry);
    engine::audio::registerAudioComponents(registry);
    rt = std::make_unique<engine::Runtime>(testsupport::captureOptions(logs, &registry));
  }
  ~SoundTest() override {
    sound.reset();
    rt.reset();
  }

  void listen(engine::audio::SoundOptions o = recording()) {
    sound = std::make_unique<engine::audio::SoundSystem>(*rt, o);
  }
  static engine::audio::SoundOptions recording() {
    engine::audio::SoundOptions o;
    o.recordClicks = true;
    return o;
  }

  // Listens first (silently, unless listen() was called), so sounds of the load are heard.
  void startScene(const std::string& json) {
    if (!sound) listen();
    rt->addScene("Scene", json);
    ASSERT_TRUE(rt->start("Scene")) << dumpLogs();
  }

  std::vector<SoundEvent> played(Clip clip) const {
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : sound->events())
      if (e.clip == clip) out.push_back(e);
    return out;
  }
  // The marbles' hits as heard: a click of any of its variants.
  std::vector<SoundEvent> hits() const {
    std::vector<SoundEvent> out;
    for (const SoundEvent& e : sound->events())
      if (e.clip == Clip::Click || e.clip == Clip::ClickHigh || e.clip == Clip::Knock) out.push_back(e);
    return out;
  }
  std::vector<std::uint64_t> frames(Clip clip) const {
    std::vector<std::uint64_t> out;
    for (const SoundEvent& e : played(clip)) out.push_back(e.frame);
    return out;
  }

  platform::Registry registry;
  std::unique_ptr<engine::Runtime> rt;
  std::unique_ptr<engine::audio::SoundSystem> sound;
};

}  // namespace soundtest
