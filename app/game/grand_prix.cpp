/*
 * Turns the race table into named scenes whose JSON is made on demand. addGrandPrix moves each
 * name and maker from grandPrixScenes into the runtime; when a maker runs, raceScene reads the
 * model file, generates a track for a race that names no scene, and chains the result to what
 * follows. A read failure is thrown by the maker, not while the list is built.
 */
#include "game/grand_prix.h"

#include <filesystem>
#include <stdexcept>

#include "engine/content/track_acceptance.h"
#include "engine/content/track_scene.h"
#include "engine/host/data_file.h"

namespace marbles {

namespace {

constexpr const char* kStandings = "Standings";
constexpr std::size_t kMostSceneBytes = std::size_t{16} << 20;

std::filesystem::path modelFile(const std::string& scenesDir, const GrandPrixRace& race) {
  return std::filesystem::path(scenesDir) / (std::string(race.scene ? race.scene : kTrackModel) + ".json");
}

std::string raceScene(const std::string& scenesDir, std::size_t k) {
  const GrandPrixRace& race = kGrandPrix[k];
  const std::string name = grandPrixScene(k);
  // Race 3 is named GrandPrix4 and leads to GrandPrix5; race 4, the last, leads to Standings.
  const std::string next = k + 1 < kGrandPrix.size() ? grandPrixScene(k + 1) : kStandings;
  const std::filesystem::path file = modelFile(scenesDir, race);
  std::string why;
  const std::optional<std::string> text = engine::readDataFile(file, why, kMostSceneBytes);
  if (!text) throw std::runtime_error("scene file " + file.string() + ": cannot be read (" + why + ")");
  if (race.scene) return engine::content::chainTrack(*text, file.string(), name, next);
  const std::uint64_t candidate = engine::content::candidateSeed(race.trackSeed, race.attempt);
  return engine::content::chainTrack(engine::content::generateTrack(*text, file.string(), candidate, name),
                                     file.string(), name, next);
}

}  // namespace

std::string grandPrixScene(std::size_t k) { return "GrandPrix" + std::to_string(k + 1); }

void addGrandPrix(engine::Runtime& rt, const std::string& scenesDir) {
  for (auto& [name, make] : grandPrixScenes(scenesDir)) rt.addScene(std::move(name), std::move(make));
}

std::vector<std::pair<std::string, std::function<std::string()>>> grandPrixScenes(const std::string& scenesDir) {
  std::vector<std::pair<std::string, std::function<std::string()>>> out;
  std::error_code ec;
  // One model file missing, or not possible to check, gives an empty list, so the chain never has
  // a gap.
  for (const GrandPrixRace& race : kGrandPrix)
    if (!std::filesystem::exists(modelFile(scenesDir, race), ec)) return out;  // a test's catalogue: no grand prix
  // Each maker holds its own copy of scenesDir, since it may run after the caller's string is
  // gone.
  for (std::size_t k = 0; k < kGrandPrix.size(); ++k)
    out.emplace_back(grandPrixScene(k), [scenesDir, k] { return raceScene(scenesDir, k); });
  return out;
}

}  // namespace marbles
