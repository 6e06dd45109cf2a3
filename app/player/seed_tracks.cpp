#include "seed_tracks.h"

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

engine::SeedTrackMaker seedTrackMaker(const Options& o, unsigned jobs) {
  return [o, jobs](std::uint64_t seed, std::string& error) -> std::string {
    const std::string name = engine::content::seedTrackName(seed);
    const std::filesystem::path modelFile = std::filesystem::path(o.scenesDir) / (std::string(kTrackModel) + ".json");
    std::string why;
    const std::optional<std::string> model = engine::readDataFile(modelFile, why, std::size_t{16} << 20);
    if (!model) {
      error = "scene file " + modelFile.string() + ": cannot be read (" + why + ")";
      return "";
    }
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
