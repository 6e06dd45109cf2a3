// The track choice's seeds: the candidate a seed's races accepted is remembered per model scene,
// so a seed chosen again plays at once, and a changed model is judged afresh.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "seed_tracks.h"
#include "support/temp_dir.h"
#include "track_seed.h"

namespace {

TEST(SeedTracks, TheAcceptedCandidateIsRememberedForItsSeedAndModelOnly) {
  const testsupport::TempDir dir("marbles-seeds");
  EXPECT_EQ(player::rememberedCandidate(dir.path(), "model", 42), std::nullopt);
  player::rememberCandidate(dir.path(), "model", 42, 7);
  EXPECT_EQ(player::rememberedCandidate(dir.path(), "model", 42), 7u);
  EXPECT_EQ(player::rememberedCandidate(dir.path(), "model", 43), std::nullopt) << "another seed";
  EXPECT_EQ(player::rememberedCandidate(dir.path(), "model changed", 42), std::nullopt) << "another model";
  EXPECT_EQ(player::rememberedCandidate({}, "model", 42), std::nullopt) << "no cache";
  for (const auto& file : std::filesystem::directory_iterator(dir / "tracks")) std::ofstream(file.path()) << "7x\n";
  EXPECT_EQ(player::rememberedCandidate(dir.path(), "model", 42), std::nullopt) << "a damaged entry";
}

// A seed's scene for its picture: known only once its candidate was accepted.
TEST(SeedTracks, ASeedsSceneIsKnownForItsPictureOnceItsTrackWasAccepted) {
  const testsupport::TempDir dir("marbles-seeds");
  ::setenv("MARBLES_CACHE", dir.path().c_str(), 1);
  player::Options o;
  o.scenesDir = MARBLES_SOURCE_DIR "/scenes";
  EXPECT_EQ(player::sceneText(o, "Seed42"), "");
  std::ifstream model(o.scenesDir + "/Track1.json");
  const std::string modelText((std::istreambuf_iterator<char>(model)), std::istreambuf_iterator<char>());
  player::rememberCandidate(player::cacheDir(), modelText, 42, 5);
  EXPECT_EQ(player::sceneText(o, "Seed42"), player::candidateScene(o.scenesDir, 5, "Seed42"));
  EXPECT_EQ(player::sceneText(o, "Seed042"), "") << "not a seed's own name, and no such file";
  EXPECT_FALSE(player::sceneText(o, "Track2").empty());
  ::unsetenv("MARBLES_CACHE");
}

}  // namespace
