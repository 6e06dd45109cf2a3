// Sound components in scenes: what starts them, when they play, and what the record shows.

#include <gmock/gmock.h>

#include "engine/audio/contact_sound.h"
#include "sound_fixture.h"

namespace soundtest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A marble resting in a trigger pad, a panel that a button shows, and a bell that only plays
// when called.
const char* kStarts = R"({"objects": [
  {"name": "pad", "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 1, 4], "trigger": true}]},
   "components": [{"class": "Sound", "fields": {"clip": "chime", "on": "entry"}}]},
  {"name": "cze", "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}},
  {"name": "panel", "active": false, "components": [{"class": "Sound", "fields": {"clip": "pop", "on": "active"}},
                                                    {"class": "Visibility"}]},
  {"name": "bell", "components": [{"class": "Sound", "fields": {"clip": "beep", "volume": 0.5}}]},
  {"name": "go", "components": [
    {"class": "Button", "fields": {"calls": [{"target": "panel", "component": "Visibility", "operation": "Show"}]}},
    {"class": "Sound", "fields": {"clip": "button", "on": "press"}}]},
  {"name": "ring", "components": [
    {"class": "Button", "fields": {"calls": [{"target": "bell", "component": "Sound", "operation": "play"}]}}]}
]})";

TEST_F(SoundTest, EachStartPlaysItsClipInItsFrame) {
  startScene(kStarts);
  rt->frames(2);
  EXPECT_THAT(frames(Clip::Chime), ElementsAre(1));  // the marble is inside from the first step
  rt->press("go");
  rt->frame();
  // The press is heard before its calls run, so the button's click comes first.
  ASSERT_GE(sound->events().size(), 3u);
  EXPECT_EQ(sound->events()[1].clip, Clip::Button);
  EXPECT_EQ(sound->events()[2].clip, Clip::Pop);
  EXPECT_THAT(frames(Clip::Button), ElementsAre(3));
  EXPECT_THAT(frames(Clip::Pop), ElementsAre(3));
  EXPECT_THAT(frames(Clip::Beep), IsEmpty());  // "call": nothing but its operation starts it
  rt->press("ring");
  rt->frames(3);
  ASSERT_THAT(frames(Clip::Beep), ElementsAre(4));
  EXPECT_FLOAT_EQ(played(Clip::Beep)[0].volume, 0.5f);
  rt->press("go");  // the panel is already shown: no second pop
  rt->frame();
  EXPECT_EQ(played(Clip::Pop).size(), 1u);
  EXPECT_EQ(played(Clip::Button).size(), 2u);
}

TEST_F(SoundTest, NoSoundSystemNoSoundAndNoFault) {
  rt->addScene("Scene", kStarts);
  ASSERT_TRUE(rt->start("Scene"));
  rt->press("go");
  rt->frames(3);
  EXPECT_EQ(errors(), 0) << dumpLogs();
  listen();
  rt->press("ring");
  rt->frame();
  EXPECT_THAT(frames(Clip::Beep), ElementsAre(4));
}

// Three beeps 0.5 s of game time apart from the scene start; the ones still to come stop
// when the object goes inactive, and time scale 0 holds them.
const char* kCountdown = R"({"objects": [
  {"name": "gate", "components": [{"class": "Sound", "fields": {"clip": "beep", "on": "active", "count": 3, "period": 0.5}},
                                  {"class": "Visibility"}]}
]})";

TEST_F(SoundTest, RepeatsFollowGameTimeAndStopWithTheirObject) {
  struct Case {
    const char* name;
    int hideAt;       // frame after which the gate is hidden; 0: never
    int frozenUntil;  // frames at time scale 0 from the start
    std::vector<std::uint64_t> beeps;
  };
  const Case cases[] = {
      {"all three", 0, 0, {0, 30, 60}},
      {"hidden after the second", 40, 0, {0, 30}},
      {"frozen for 20 frames", 0, 20, {0, 50, 80}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sound.reset();
    rt->setTimeScale(c.frozenUntil > 0 ? 0.0f : 1.0f);
    startScene(kCountdown);
    const std::uint64_t base = rt->frameCount();
    for (int f = 1; f <= 120; ++f) {
      if (f == c.frozenUntil + 1) rt->setTimeScale(1);
      rt->frame();
      if (f == c.hideAt) rt->findByName("gate")->setActive(false);
    }
    std::vector<std::uint64_t> beeps = frames(Clip::Beep);
    for (std::uint64_t& b : beeps) b -= base;
    EXPECT_EQ(beeps, c.beeps);
  }
}

// Sixteen marbles side by side, dropped together onto a floor: one frame of sixteen hits.
std::string droppedMarbles(float height, const std::string& clickFields) {
  std::string s = R"({"objects": [
    {"name": "floor", "position": [0, -0.5, 0], "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [40, 1, 4]}]}})";
  for (int i = 0; i < 16; ++i) {
    s += ",\n{\"name\": \"m" + std::to_string(i) + "\", \"position\": [" + std::to_string(-15 + 2 * i) + ", " +
         std::to_string(0.25f + height) +
         R"(, 0], "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]},
           "components": [{"class": "ContactSound", "fields": {)" +
         clickFields + R"(}}]})";
  }
  return s + "]}";
}

// More hits in a frame than voices: a rumble under the loudest hit, not a burst of clicks.
TEST_F(SoundTest, SixteenMarblesLandingTogetherAreARumbleUnderTheLoudestHit) {
  startScene(droppedMarbles(1, ""));
  rt->frames(120);
  const std::vector<SoundEvent> heard = hits(), rumbles = played(Clip::Rumble);
  ASSERT_EQ(heard.size(), 1u);
  ASSERT_EQ(rumbles.size(), 1u);
  EXPECT_EQ(heard[0].frame, rumbles[0].frame);
  for (const SoundEvent& e : {heard[0], rumbles[0]}) {
    EXPECT_GE(e.voice, 0);
    EXPECT_LT(e.voice, 4);
  }
}

TEST_F(SoundTest, TheLoudestHitsOfAFrameAreTheOnesHeard) {
  std::string scene = droppedMarbles(1, R"("volume": 0.1)");
  for (const char* loud : {"m3", "m7", "m11", "m12"}) {  // these four click louder
    const std::size_t at = scene.find("\"volume\": 0.1", scene.find(std::string("\"") + loud + "\""));
    scene.replace(at, 13, "\"volume\": 0.9");
  }
  startScene(scene);
  rt->frames(120);
  ASSERT_EQ(hits().size(), 1u);
  EXPECT_GT(hits()[0].volume, 0.3f);
  ASSERT_EQ(played(Clip::Rumble).size(), 1u);
  EXPECT_GT(played(Clip::Rumble)[0].volume, 0.3f);
}

TEST_F(SoundTest, AHarderHitClicksLouderAndLowerAndAGentleOneNotAtAll) {
  Clip clip = Clip::Click;
  auto landing = [&](float height) {
    sound.reset();
    rt->addScene("Drop", R"({"objects": [
      {"name": "floor", "position": [0, -0.5, 0], "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 1, 4]}]}},
      {"name": "cze", "position": [0, )" +
                             std::to_string(0.25f + height) + R"(, 0],
       "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]},
       "components": [{"class": "ContactSound"}]}]})");
    listen();
    EXPECT_TRUE(rt->start("Drop"));
    rt->frames(240);
    const std::vector<SoundEvent> clicks = hits();
    if (!clicks.empty()) clip = clicks[0].clip;
    return clicks.empty() ? 0.0f : clicks[0].volume;
  };
  const float low = landing(0.05f);
  EXPECT_EQ(clip, Clip::ClickHigh) << "a touch";
  const float mid = landing(0.3f), high = landing(1.5f);
  EXPECT_EQ(clip, Clip::Knock) << "a hard hit";
  EXPECT_GT(low, 0);
  EXPECT_GT(mid, low);
  EXPECT_GT(high, mid);
  EXPECT_EQ(landing(0.0005f), 0);  // set down, not dropped
}

// An object's click is looked up once and kept while nothing changes what objects carry: a click
// given to either body after their first touch is heard at the next one. The marble lands, rests,
// is given what the case says, and is lifted and dropped again.
TEST_F(SoundTest, AClickGivenAfterAFirstTouchIsHeardAtTheNext) {
  struct Case {
    const char* what;
    const char* marbleFields;  // null: the marble has no click at first
    const char* given;         // the object given a click after the first landing; null: none
    std::size_t firstClicks, secondClicks;
    float secondVolume;  // of the second landing's click, relative to a full-volume click
  };
  const Case cases[] = {
      {"nothing given", "", nullptr, 1, 1, 1},
      {"the marble, which had none", nullptr, "cze", 0, 1, 1},
      {"the floor, the marble having none", nullptr, "floor", 0, 1, 0.25f},
      {"the floor, which the marble's hit asks first", "", "floor", 1, 1, 0.25f},
  };
  float full = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    sound.reset();
    std::string marble = R"({"name": "cze", "position": [0, 1.25, 0],
       "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]})";
    if (c.marbleFields)
      marble += R"(, "components": [{"class": "ContactSound", "fields": {)" + std::string(c.marbleFields) + "}}]";
    rt->addScene("Drop", R"({"objects": [
      {"name": "floor", "position": [0, -0.5, 0], "physics": {"kind": "static", "colliders": [{"shape": "box", "size": [4, 1, 4]}]}},
      )" + marble + "}]}");
    listen();
    ASSERT_TRUE(rt->start("Drop"));
    rt->frames(120);
    EXPECT_EQ(hits().size(), c.firstClicks);
    if (c.given) {
      auto& click = rt->findByName(c.given)->add<engine::audio::ContactSound>();
      if (std::string(c.given) == "floor") click.volume = 0.25f;
    }
    platform::SceneObject& cze = *rt->findByName("cze");
    cze.setPosition(cze.position() + platform::Vec3{0, 1, 0});
    rt->frames(120);
    const std::vector<SoundEvent> clicks = hits();
    ASSERT_EQ(clicks.size(), c.firstClicks + c.secondClicks);
    if (full == 0) full = clicks.back().volume;
    EXPECT_NEAR(clicks.back().volume, c.secondVolume * full, 1e-4f);
  }
}

}  // namespace
}  // namespace soundtest
