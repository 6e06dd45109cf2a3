// The mixer on SDL's disk audio driver: what is played reaches the samples, nothing played is
// silence, and with no driver at all the game goes on silent after one info line.

#include <gmock/gmock.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "disk_audio.h"
#include "sound_fixture.h"

namespace soundtest {
namespace {

engine::audio::SoundOptions withDevice() {
  engine::audio::SoundOptions o;
  o.device = true;
  return o;
}

const char* kQuiet = R"({"objects": [{"name": "floor"}]})";

TEST_F(SoundTest, PlayedClipsReachTheDeviceUnclipped) {
  DiskAudio disk;
  listen(withDevice());
  ASSERT_TRUE(sound->mixer().audible()) << dumpLogs();
  // The loudest a frame of collisions can be, four clicks at full volume at once, and a chime.
  using engine::audio::Pool;
  for (int i = 0; i < sound->mixer().voices(Pool::Contacts); ++i)
    sound->mixer().play(Clip::Click, 1, Pool::Contacts, 0, 0);
  sound->play(Clip::Chime, 1);
  sound->drain(3);
  sound.reset();
  const std::vector<std::int16_t> s = disk.samples();
  ASSERT_FALSE(s.empty());
  EXPECT_GT(peakOf(s), 3000);
  EXPECT_LT(peakOf(s), 32767);  // SDL_mixer clamps; a full-scale sample would mean it had to
}

TEST_F(SoundTest, AQuietSceneWritesSilence) {
  DiskAudio disk;
  listen(withDevice());
  startScene(kQuiet);
  rt->frames(60);
  sound->drain(1);
  sound.reset();
  const std::vector<std::int16_t> s = disk.samples();
  ASSERT_FALSE(s.empty());  // the device ran
  EXPECT_EQ(peakOf(s), 0);
}

TEST_F(SoundTest, MutedMeansSilentButRecorded) {
  DiskAudio disk;
  engine::audio::SoundOptions o = withDevice();
  o.muted = true;
  listen(o);
  sound->play(Clip::Click, 1);
  sound->drain(3);
  ASSERT_EQ(sound->events().size(), 1u);
  sound.reset();
  EXPECT_EQ(peakOf(disk.samples()), 0);
}

// Physics gathers contacts only while a click could be heard or the record was asked for them.
TEST_F(SoundTest, ContactsAreGatheredOnlyForClicksSomeoneUses) {
  struct Case {
    const char* what;
    bool device, muted, record;
    void (*then)(engine::audio::SoundSystem&);
    bool gathered;
  };
  const Case cases[] = {
      {"silent", false, false, false, nullptr, false},
      {"silent, recording", false, false, true, nullptr, true},
      {"heard", true, false, false, nullptr, true},
      {"muted for the run", true, true, false, nullptr, false},
      {"muted later", true, false, false, [](engine::audio::SoundSystem& s) { s.setMuted(true); }, false},
      {"turned down to 0", true, false, false, [](engine::audio::SoundSystem& s) { s.setVolume(0); }, false},
      {"muted, recording", true, true, true, nullptr, true},
  };
  DiskAudio disk;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    engine::audio::SoundOptions o;
    o.device = c.device;
    o.muted = c.muted;
    o.recordClicks = c.record;
    listen(o);
    if (c.then) c.then(*sound);
    EXPECT_EQ(rt->physics().reportsHits(), c.gathered);
    sound->setMuted(false);
    sound->setVolume(100);
    sound.reset();
    EXPECT_FALSE(rt->physics().reportsHits()) << "after the sound system is gone";
  }
}

TEST_F(SoundTest, NoDriverLogsOneInfoLineAndRunsSilent) {
  ::setenv("SDL_AUDIODRIVER", "nonexistent", 1);
  listen(withDevice());
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(sound->mixer().audible());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_EQ(logs[0].level, platform::LogLevel::Info);
  EXPECT_THAT(logs[0].text, ::testing::StartsWith("sound off: "));
  startScene(
      R"({"objects": [{"name": "bell", "components": [{"class": "Sound", "fields": {"clip": "chime", "on": "active"}}]}]})");
  rt->frames(10);
  EXPECT_EQ(played(Clip::Chime).size(), 1u);
  EXPECT_EQ(logs.size(), 1u) << dumpLogs();
}

// What a machine without a sound card meets: ALSA finds no such device. One info line in
// the game's log, and nothing of ALSA's own on stderr.
TEST_F(SoundTest, ADeviceThatIsNotThereIsOneInfoLineAndNoNoise) {
  testsupport::TempDir dir;
  const std::string errFile = (dir / "stderr").string();
  ::setenv("SDL_AUDIODRIVER", "alsa", 1);
  ::setenv("AUDIODEV", "marbles-no-such-device", 1);
  std::fflush(stderr);
  const int saved = ::dup(2);
  const int file = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(file, 2);
  listen(withDevice());
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  ::close(file);
  ::unsetenv("SDL_AUDIODRIVER");
  ::unsetenv("AUDIODEV");
  EXPECT_FALSE(sound->mixer().audible());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_THAT(logs[0].text, ::testing::StartsWith("sound off: "));
  std::ifstream in(errFile);
  const std::string noise((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(noise, "");
}

}  // namespace
}  // namespace soundtest
