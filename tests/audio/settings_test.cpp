// The saved volume and mute: their keys, the controls that change them, and erasure.

#include <gmock/gmock.h>

#include <string>

#include "engine/audio/sound_keys.h"
#include "platform/ui.h"
#include "sound_fixture.h"
#include "state/keys.h"
#include "state/roster.h"

namespace soundtest {
namespace {

using engine::audio::kMuteKey;
using engine::audio::kSoundKeyPrefix;
using engine::audio::kVolumeKey;

// No key the game writes can be a sound key: the literal keys and the racer codes hold no
// '/', and every other points key is the name of a scene object, which may not hold one.
TEST(SoundKeys, NoGameKeyAndNoObjectNameCanBeOne) {
  std::vector<std::string_view> game(marbles::kRoster.begin(), marbles::kRoster.end());
  game.insert(game.end(), marbles::kFinishSlotKeys.begin(), marbles::kFinishSlotKeys.end());
  game.insert(game.end(), marbles::kStandingSlotKeys.begin(), marbles::kStandingSlotKeys.end());
  game.insert(game.end(), {marbles::kTournamentKey, marbles::kTrackKey, marbles::kNewsKey, marbles::kStartKey});
  for (std::string_view ours : {kVolumeKey, kMuteKey}) {
    EXPECT_TRUE(ours.starts_with(kSoundKeyPrefix));
    EXPECT_NE(ours.find('/'), std::string_view::npos);
  }
  for (std::string_view key : game) {
    SCOPED_TRACE(std::string(key));
    EXPECT_EQ(key.find('/'), std::string_view::npos);
    EXPECT_FALSE(key.starts_with(kSoundKeyPrefix));
  }

  platform::Registry registry;
  engine::RuntimeOptions o;
  o.registry = &registry;
  engine::Runtime rt(std::move(o));
  rt.addScene("Named", R"({"objects": [{"name": "engine/sound/mute"}]})");
  const engine::SceneErrors errors = rt.check("Named");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].message, ::testing::HasSubstr("may not contain '/'"));
}

// Erases the whole saved state in its per-frame step, as the game's erasers do.
class Eraser : public platform::Component {
 public:
  void frame() override {
    if (erase) platform::store().DeleteAll();
  }
  bool erase = false;
};

// A sound toggle with its label, a volume control, and an eraser.
const char* kSettings = R"({"objects": [
  {"name": "toggle", "components": [
    {"class": "Button", "fields": {"calls": [{"target": "toggle", "component": "SoundSettings", "operation": "ToggleMute"}]}},
    {"class": "Label", "fields": {"text": ""}},
    {"class": "SoundSettings", "fields": {"label": "toggle"}}]},
  {"name": "quieter", "components": [
    {"class": "Button", "fields": {"calls": [{"target": "toggle", "component": "SoundSettings", "operation": "SetVolume", "argument": "40"}]}}]},
  {"name": "wrong", "components": [
    {"class": "Button", "fields": {"calls": [{"target": "toggle", "component": "SoundSettings", "operation": "SetVolume", "argument": "140"}]}}]},
  {"name": "eraser", "components": [{"class": "Eraser"}]}
]})";

class SoundSettingsTest : public SoundTest {
 protected:
  SoundSettingsTest() { platform::Registrar<Eraser>(registry, "Eraser").field("erase", &Eraser::erase); }
  std::string label() { return rt->findByName("toggle")->find<platform::Label>()->text(); }
  void eraseNextFrame() { rt->findByName("eraser")->find<Eraser>()->erase = true; }
};

TEST_F(SoundSettingsTest, ControlsSaveTheSettingsAndTheLabelShowsThem) {
  startScene(kSettings);
  EXPECT_EQ(label(), "Sound: on");
  EXPECT_EQ(sound->volume(), 100);
  rt->press("toggle");
  rt->press("quieter");
  rt->frame();
  EXPECT_EQ(label(), "Sound: off");
  EXPECT_TRUE(sound->savedMute());
  EXPECT_EQ(sound->volume(), 40);
  EXPECT_EQ(rt->saveStore().GetInt(std::string(kMuteKey)), 1);
  EXPECT_EQ(rt->saveStore().GetString(std::string(kVolumeKey)), "40");
  rt->press("wrong");
  rt->press("toggle");
  rt->frame();
  EXPECT_EQ(label(), "Sound: on");
  EXPECT_EQ(sound->volume(), 40);
  EXPECT_EQ(countLines(logs, platform::LogLevel::Warning, "volume '140' is no percent"), 1) << dumpLogs();
}

TEST_F(SoundSettingsTest, AStartingSoundSystemReadsTheSavedSettings) {
  rt->saveStore().SetString(std::string(kVolumeKey), "25");
  rt->saveStore().SetInt(std::string(kMuteKey), 1);
  startScene(kSettings);
  EXPECT_EQ(sound->volume(), 25);
  EXPECT_TRUE(sound->savedMute());
  EXPECT_EQ(label(), "Sound: off");
  sound.reset();
  rt->saveStore().SetString(std::string(kVolumeKey), "loud");  // not ours to have written: the default
  listen();
  EXPECT_EQ(sound->volume(), 100);
}

// The game's erasers take every key; the settings are written back within the erasing frame,
// so its commit holds them. A run that never changed them stores nothing of them.
TEST_F(SoundSettingsTest, AnEraseOfTheWholeStoreKeepsTheSettings) {
  startScene(kSettings);
  rt->frame();
  rt->saveStore().SetInt("t_", 1);
  eraseNextFrame();
  rt->frame();
  EXPECT_TRUE(rt->saveStore().entries().empty());

  rt->findByName("eraser")->find<Eraser>()->erase = false;
  rt->press("toggle");
  rt->press("quieter");
  rt->frame();
  rt->saveStore().SetInt("t_", 1);
  eraseNextFrame();
  rt->frame();
  EXPECT_EQ(rt->saveStore().GetInt("t_"), 0);
  EXPECT_EQ(rt->saveStore().GetInt(std::string(kMuteKey)), 1);
  EXPECT_EQ(rt->saveStore().GetString(std::string(kVolumeKey)), "40");
}

}  // namespace
}  // namespace soundtest
