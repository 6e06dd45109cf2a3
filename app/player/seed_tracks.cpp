/*
 * Turns a track seed into the text of a playable scene, racing its candidates at most once per
 * model while the cache holds. A request reads the model scene, looks for a remembered candidate
 * in a small cache file, and only without one starts acceptTrack on a background thread. Later
 * requests for that seed poll the same race, and the accepted candidate is written to the cache
 * when its result is collected. sceneText takes the cache path alone and never starts a race.
 */
#include "seed_tracks.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <memory>
#include <sstream>

#include "engine/content/track_acceptance.h"
#include "engine/host/data_file.h"
#include "engine/host/progress_line.h"
#include "track_seed.h"

namespace player {

namespace {

std::uint64_t textKey(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  return h;
}

// The seed is streamed before std::hex, so it stays decimal: seed 26 gives "seed-26-" and then the
// key in hex. The key covers the model text and ruleKey(), so a change in either leads to another
// file name and old entries are simply not found.
std::filesystem::path entry(const std::filesystem::path& dir, const std::string& model, std::uint64_t seed) {
  std::ostringstream name;
  name << "seed-" << seed << "-" << std::hex << textKey(model + "\n" + engine::content::ruleKey()) << ".txt";
  return dir / "tracks" / name.str();
}

const char* nonEmpty(const char* name) {
  const char* v = std::getenv(name);
  return v && *v ? v : nullptr;
}

}  // namespace

// A variable set to nothing counts as unset and the next one is tried. The empty path returned at
// the end switches remembering off, since both functions below return early on it.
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
  // The whole first line must be one number that fits 64 bits: "12x", an empty line or an
  // overflowing value counts as nothing remembered.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return candidate;
}

// A cache that cannot be written only costs the next choice of the seed its races again.
void rememberCandidate(const std::filesystem::path& dir, const std::string& model, std::uint64_t seed,
                       std::uint64_t candidate) {
  if (dir.empty()) return;
  const std::filesystem::path file = entry(dir, model, seed);
  std::error_code ec;
  // With an error code this does not throw; if the directory is missing, the stream fails to open
  // and the write does nothing.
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

// The min keeps substr from throwing on names shorter than four characters. "Seed" alone has no
// digits to parse, and a name that parses but differs from seedTrackName(seed) is not a seed's
// either; both are looked up as catalogue files.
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

namespace {

// The races of the seeds being judged, each on a thread of its own while the game's frames go
// on (the window stays alive, its busy panel drawn). When the run ends first, the stop pipe
// ends their workers and each thread is waited for.
class Judging {
 public:
  Judging(Options o, unsigned jobs, bool wait) : o_(std::move(o)), jobs_(jobs), wait_(wait) {
    if (::pipe(stop_) != 0) stop_[0] = stop_[1] = -1;
  }
  // The order matters: the stop byte goes first, then clearing the map blocks in each std::async
  // future until its thread ends, and only then are the descriptors those threads were given
  // closed. Without a pipe it just waits for the races to finish.
  ~Judging() {
    if (stop_[1] >= 0) {
      const char stop = 1;
      [[maybe_unused]] const ssize_t n = ::write(stop_[1], &stop, 1);
    }
    races_.clear();
    for (const int fd : stop_)
      if (fd >= 0) ::close(fd);
  }
  Judging(const Judging&) = delete;
  Judging& operator=(const Judging&) = delete;

  // Returns nullopt while the races run, the scene's text once accepted, and "" with error set on
  // failure. races_ has no lock, so calls must not overlap; the threads work on copies and touch
  // no member.
  std::optional<std::string> ask(std::uint64_t seed, std::string& error) {
    const std::optional<std::string> model = catalogueScene(o_, kTrackModel, error);
    if (!model) return "";
    if (const auto known = rememberedCandidate(cacheDir(), *model, seed))
      return candidateScene(o_.scenesDir, *known, engine::content::seedTrackName(seed));
    auto it = races_.find(seed);
    if (it == races_.end()) {
      Options judged = o_;
      judged.trackSeed = seed;
      judged.odds = 0;
      judged.seed = Options{}.seed;  // the races --track-seed judges with, so a seed names one track
      it = races_
               .emplace(seed, std::async(std::launch::async,
                                         [judged, jobs = jobs_, stop = stop_[0]] {
                                           return acceptTrack(judged, jobs, {engine::ProgressStyle::Off, stop});
                                         }))
               .first;
    }
    if (wait_) it->second.wait();
    // A zero timeout only polls, so a frame is not held up; after the wait above it is always
    // ready.
    if (it->second.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return std::nullopt;
    // Taken out of the map before get(), which may rethrow the thread's exception: a failed seed
    // leaves no spent future behind, and asking again starts new races.
    std::future<SeedTrack> done = std::move(it->second);
    races_.erase(it);
    const SeedTrack track = done.get();
    if (!track.error.empty()) {
      error = track.error;
      return "";
    }
    rememberCandidate(cacheDir(), *model, seed, track.candidate);
    return track.json;
  }

 private:
  Options o_;
  unsigned jobs_;
  bool wait_;
  int stop_[2] = {-1, -1};
  std::map<std::uint64_t, std::future<SeedTrack>> races_;
};

}  // namespace

engine::SeedTrackMaker seedTrackMaker(const Options& o, unsigned jobs, bool wait) {
  // Judging cannot be copied, so copies of the returned maker share one, with its races; the last
  // copy to go runs the destructor that stops them.
  auto judging = std::make_shared<Judging>(o, jobs, wait);
  return [judging](std::uint64_t seed, std::string& error) -> std::optional<std::string> {
    try {
      return judging->ask(seed, error);
    } catch (const std::exception& e) {  // a model that lacks what a track holds
      error = e.what();
      return "";
    }
  };
}

}  // namespace player
