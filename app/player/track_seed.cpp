/*
 * Turns a track seed into one accepted scene. Each pass of the search derives a candidate number,
 * generates a scene from the model with it and races that scene on the odds workers; a scene whose
 * odds pass is then run again in this process and judged on what the camera showed. The same JSON
 * text goes through both judgings and, if accepted, into the result. A failed or stopped worker
 * run ends the search through the error field, while a model that cannot be read leaves as an
 * exception.
 */
#include "track_seed.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/content/track_acceptance.h"
#include "engine/content/track_scene.h"
#include "engine/host/data_file.h"
#include "engine/host/log_sink.h"
#include "engine/runtime/runtime.h"
#include "engine/watch/race_watch.h"
#include "game/register_game.h"

namespace player {

namespace {
// About one candidate in twelve is accepted (bench_track_bench), so all of these are rejected
// for about one seed in sixty thousand.
constexpr std::uint64_t kMostCandidates = 128;
// 16 * 1,048,576 = 16,777,216 bytes, the limit handed to readDataFile with the model.
constexpr std::size_t kMostModelBytes = std::size_t{16} << 20;
}  // namespace

std::string candidateScene(const std::string& scenesDir, std::uint64_t candidate, const std::string& name) {
  const std::filesystem::path file = std::filesystem::path(scenesDir) / (std::string(kTrackModel) + ".json");
  std::string why;
  const std::optional<std::string> text = engine::readDataFile(file, why, kMostModelBytes);
  // acceptTrack does not catch this, so its callers must expect an exception as well as
  // SeedTrack::error.
  if (!text) throw std::runtime_error("scene file " + file.string() + ": cannot be read (" + why + ")");
  return engine::content::generateTrack(*text, file.string(), candidate, name);
}

engine::watch::ViewTally watchCandidate(const std::string& scenesDir, const std::string& name, const std::string& json,
                                        std::uint64_t seed, int races) {
  engine::watch::ViewTally all;
  for (int k = 0; k < races; ++k) {
    marbles::resetProcessWideValues();  // as in a process of its own
    platform::Registry registry;
    marbles::registerGame(registry);
    engine::RuntimeOptions ro;
    ro.scenesDir = scenesDir;
    // The runtime and the watch options below get the same seed: from seed 7, three races run with
    // 7, 8 and 9.
    ro.seed = seed + std::uint64_t(k);
    ro.registry = &registry;
    ro.log = [](platform::LogLevel, std::string_view) {};
    auto rt = std::make_unique<engine::Runtime>(std::move(ro));
    rt->addScene(name, json);
    auto watch = std::make_unique<engine::watch::RaceWatch>(*rt, marbles::watchOptions(seed + std::uint64_t(k), false));
    const engine::watch::ViewTally t = engine::watch::watchRace(*rt, *watch, name, "start");
    // The watch was made on *rt, so it has to go before the runtime does.
    watch.reset();
    rt.reset();  // before the registry its components came from
    all += t;
  }
  return all;
}

SeedTrack acceptTrack(const Options& o, unsigned jobs, const OddsWatch& watch) {
  const engine::content::AcceptanceRule rule;
  SeedTrack out;
  out.name = engine::content::seedTrackName(*o.trackSeed);
  const std::uint64_t races = std::max<std::uint64_t>(o.odds, kLeastTrackRaces);
  for (std::uint64_t attempt = 0; attempt < kMostCandidates; ++attempt) {
    const std::uint64_t candidate = engine::content::candidateSeed(*o.trackSeed, attempt);
    OddsRun run{o.scenesDir,       out.name, o.seed, races, candidate, candidateScene(o.scenesDir, candidate, out.name),
                rule.finishSeconds};
    const OddsGathered got = runOddsWorkers(run, selfExe(), jobs, watch);
    // Neither case counts as a rejection: going on to the next candidate could give the seed a
    // different track than an undisturbed run would. json stays empty, and the reports gathered so
    // far are kept.
    if (!got.error.empty() || got.stopped) {
      out.error = got.stopped ? "track seed: stopped while candidates were raced" : got.error;
      return out;
    }
    out.table = got.tally.table(out.name, o.seed);
    const engine::content::Verdict v = engine::content::judge(out.table, rule);
    out.reports.push_back("track seed " + std::to_string(*o.trackSeed) + ", candidate " + std::to_string(attempt) +
                          ": " + v.report);
    if (!o.quiet) engine::writeStderrLine(platform::LogLevel::Info, out.reports.back());
    // Only a candidate with fair odds is worth the watching, which runs its races one after
    // another on this thread.
    if (!v.accepted) continue;
    const engine::watch::ViewTally view = watchCandidate(o.scenesDir, out.name, run.sceneJson, o.seed, rule.viewRaces);
    const engine::content::Verdict w = engine::content::judgeWatching(view, rule.viewRaces, rule);
    // A candidate that gets this far leaves a second line, so there can be more reports than
    // candidates.
    out.reports.push_back("track seed " + std::to_string(*o.trackSeed) + ", candidate " + std::to_string(attempt) +
                          ": " + w.report);
    if (!o.quiet) engine::writeStderrLine(platform::LogLevel::Info, out.reports.back());
    if (w.accepted) {
      out.candidate = candidate;
      out.json = std::move(run.sceneJson);
      return out;
    }
  }
  out.error = "track seed " + std::to_string(*o.trackSeed) + ": none of its first " + std::to_string(kMostCandidates) +
              " candidates was accepted";
  return out;
}

}  // namespace player
