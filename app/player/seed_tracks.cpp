#include "seed_tracks.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/content/track_acceptance.h"
#include "engine/host/data_file.h"
#include "track_seed.h"

namespace player {

namespace {

std::uint64_t textKey(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::filesystem::path entry(const std::filesystem::path& dir, const std::string& model, std::uint64_t seed) {
  std::ostringstream name;
  name << "seed-" << seed << "-" << std::hex << textKey(model) << ".txt";
  return dir / "tracks" / name.str();
}

const char* nonEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

}  // namespace

std::filesystem::path cacheDir() {
  if (const char* c = nonEmpty("MARBLES_CACHE")) return c;
  if (const char* x = nonEmpty("XDG_CACHE_HOME")) return std::filesystem::path(x) / "marbles";
  if (const char* h = nonEmpty("HOME")) return std::filesystem::path(h) / ".cache" / "marbles";
  return {};
}

std::optional<std::uint64_t> rememberedCandidate(const std::filesystem::path& dir, const std::string& model,
                                                 std::uint64_t seed) {
  if (dir.empty()) return std::nullopt;
  std::ifstream in(entry(dir, model, seed));
  std::string text;
  if (!std::getline(in, text)) return std::nullopt;
  std::uint64_t candidate = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), candidate);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return candidate;
}

// A cache that cannot be written only costs the next choice of the seed its races again.
void rememberCandidate(const std::filesystem::path& dir, const std::string& model, std::uint64_t seed,
                       std::uint64_t candidate) {
  if (dir.empty()) return;
  const std::filesystem::path file = entry(dir, model, seed);
  std::error_code ec;
  std::filesystem::create_directories(file.parent_path(), ec);
  std::ofstream(file) << candidate << "\n";
}

namespace {

constexpr std::size_t kMostSceneBytes = std::size_t{16} << 20;

std::optional<std::string> catalogueScene(const Options& o, std::string_view scene, std::string& error) {
  const std::filesystem::path file = std::filesystem::path(o.scenesDir) / (std::string(scene) + ".json");
  std::string why;
  std::optional<std::string> text = engine::readDataFile(file, why, kMostSceneBytes);
  if (!text) error = "scene file " + file.string() + ": cannot be read (" + why + ")";
  return text;
}

}  // namespace

std::string sceneText(const Options& o, std::string_view scene) {
  std::string error;
  std::uint64_t seed = 0;
  const std::string_view digits = scene.substr(std::min<std::size_t>(4, scene.size()));
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), seed);
  if (!scene.starts_with("Seed") || ec != std::errc() || end != digits.data() + digits.size() ||
      engine::content::seedTrackName(seed) != scene)
    return catalogueScene(o, scene, error).value_or("");
  try {
    const std::optional<std::string> model = catalogueScene(o, kTrackModel, error);
    const auto known = model ? rememberedCandidate(cacheDir(), *model, seed) : std::nullopt;
    return known ? candidateScene(o.scenesDir, *known, std::string(scene)) : "";
  } catch (const std::exception&) {
    return "";
  }
}

engine::SeedTrackMaker seedTrackMaker(const Options& o, unsigned jobs) {
  return [o, jobs](std::uint64_t seed, std::string& error) -> std::string {
    const std::string name = engine::content::seedTrackName(seed);
    const std::optional<std::string> model = catalogueScene(o, kTrackModel, error);
    if (!model) return "";
    try {
      if (const auto known = rememberedCandidate(cacheDir(), *model, seed))
        return candidateScene(o.scenesDir, *known, name);
      Options judged = o;
      judged.trackSeed = seed;
      judged.odds = 0;
      judged.seed = Options{}.seed;  // the races --track-seed judges with, so a seed names one track
      const SeedTrack track = acceptTrack(judged, jobs, {});
      if (!track.error.empty()) {
        error = track.error;
        return "";
      }
      rememberCandidate(cacheDir(), *model, seed, track.candidate);
      return track.json;
    } catch (const std::exception& e) {
      error = e.what();
      return "";
    }
  };
}

}  // namespace player
