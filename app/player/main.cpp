// The `marbles` player: parses the command line, runs the game's scenes in a window where
// there is a display (headless otherwise), and reports through the engine log on stderr.

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "autoplay_report.h"
#include "browser_frame.h"
#include "data_dir.h"
#include "engine/content/track_acceptance.h"
#include "engine/content/track_scene.h"
#include "engine/host/log_sink.h"
#include "engine/host/progress_line.h"
#include "engine/runtime/runtime.h"
#include "engine/store/store.h"
#include "game/grand_prix.h"
#include "game/register_game.h"
#include "engine/watch/odds.h"
#include "engine/watch/odds_chart.h"
#include "engine/watch/finish_replay.h"
#include "engine/watch/race_watch.h"
#include "engine/watch/racer_history.h"
#include "kept_errors.h"
#include "link_opener.h"
#include "missed_presses.h"
#include "odds_run.h"
#include "interrupt.h"
#include "options.h"
#include "order_print.h"
#include "screen_script.h"
#include "seed_tracks.h"
#include "sound_choice.h"
#include "state/keys.h"
#include "track_seed.h"
#include "window_host.h"

#ifndef MARBLES_DATA_FROM_BIN
#define MARBLES_DATA_FROM_BIN "../share/marbles"
#endif
#ifndef MARBLES_VERSION
#define MARBLES_VERSION "unknown"
#endif

namespace {

using platform::LogLevel;

constexpr int kFailed = 1;

// A window run that fails shows these in a message box as well.
player::KeptErrors keptErrors;

void say(LogLevel level, const std::string& text) {
  engine::writeStderrLine(level, text);
  keptErrors.onLog(level, text);
}

// Every scene of the catalogue: its errors, and its unset references as warnings.
int checkScenes(engine::Runtime& rt) {
  const std::vector<std::string> names = rt.sceneNames();
  int errors = 0, warnings = 0;
  for (const std::string& name : names)
    for (const engine::SceneError& e : rt.check(name)) {
      say(e.warning ? LogLevel::Warning : LogLevel::Error, e.text());
      ++(e.warning ? warnings : errors);
    }
  say(LogLevel::Info, "checked " + std::to_string(names.size()) + " scene(s): " + std::to_string(errors) +
                          " error(s), " + std::to_string(warnings) + " warning(s)");
  return errors == 0 ? 0 : kFailed;
}

std::unique_ptr<engine::Store> openStore(const player::Options& o) {
  std::string path = o.store;
  if (path.empty()) {
    const std::filesystem::path p = engine::Store::defaultPath();
    std::error_code ec;
    if (!std::filesystem::exists(p.parent_path(), ec)) {
      std::filesystem::create_directories(p.parent_path(), ec);
      std::filesystem::permissions(p.parent_path(), std::filesystem::perms::owner_all, ec);
    }
    path = p.string();
  }
  return engine::Store::open(path, o.freshStore);
}

void dumpStore(const engine::Store& store) {
  for (const engine::Store::Entry& e : store.entries()) std::cout << e.key << '\t' << e.type << '\t' << e.value << '\n';
  std::cout.flush();
}

// Autoplay gives up when the tournament has not ended after this much of the run's clock
// (seconds of game time at time scale 1; a frozen prompt counts too).
constexpr double kAutoplayBoundSeconds = 600;

// The run's clock is its frames times --dt, so the bound is counted in frames: an exact count
// that also bounds the work, at most 600 s / kMinFrameSeconds frames.
std::uint64_t autoplayFrameBound(double dt) {
  return static_cast<std::uint64_t>(std::ceil(kAutoplayBoundSeconds / dt - 1e-9));
}

std::uint64_t clockSeed() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()) % 1000000000;
}

// One frame of the run, of the measured real time in a window and of --dt otherwise, then
// what the screen does with it. False when the player quits.
bool step(engine::Runtime& rt, player::Screen* screen) {
  if (!screen || !screen->windowed()) {
    rt.frame();
    return !screen || screen->afterFrame(rt);
  }
  rt.timedFrame(screen->frameSeconds());
  const bool go = screen->afterFrame(rt);
  player::waitForBrowserFrame();
  return go;
}

// Screenshots that were not written: failed, or due after the run's last frame.
bool screenshotsFailed(const engine::Runtime& rt, const player::Screen* screen, const player::Options& o) {
  bool failed = false;
  if (screen)
    for (const std::string& f : screen->failures()) {
      say(LogLevel::Error, f);
      failed = true;
    }
  for (const player::Screenshot& s : o.screenshots)
    if (s.frame > rt.frameCount()) {
      say(LogLevel::Error, "screenshot " + s.file + "@" + std::to_string(s.frame) +
                               " not taken: the run ended at frame " + std::to_string(rt.frameCount()));
      failed = true;
    }
  return failed;
}

int autoplay(engine::Runtime& rt, const engine::watch::RaceWatch& watch, const player::Options& o,
             player::Screen* screen) {
  player::AutoplayReport report(std::cout, &watch);
  player::OrderPrinter order(o.orderEvery, std::cout);
  report.observe(rt);
  std::multimap<std::uint64_t, std::string> presses;  // a player's own presses still count
  for (const player::Press& p : o.presses) presses.emplace(p.frame, p.control);
  const std::uint64_t bound = autoplayFrameBound(o.dt);
  while (!report.finished()) {
    if (rt.frameCount() >= bound) {
      std::cout.flush();
      say(LogLevel::Error, "autoplay gave up: the tournament did not end within " +
                               std::to_string(int(kAutoplayBoundSeconds)) + " s of game time (" +
                               std::to_string(bound) + " frames; scene '" + rt.activeSceneName() + "', " +
                               std::to_string(report.races()) + " race(s) done)");
      return kFailed;
    }
    auto [from, to] = presses.equal_range(rt.frameCount() + 1);
    for (auto it = from; it != to; ++it) rt.press(it->second);
    player::tapsBefore(rt, o.taps, rt.frameCount() + 1);
    const bool go = step(rt, screen);
    order.afterFrame(watch);
    report.observe(rt);
    if (!go) return screenshotsFailed(rt, screen, o) ? kFailed : 0;  // the player closed the window
  }
  std::cout << "tournament complete: " << report.races() << " race(s), " << rt.frameCount() << " frames, "
            << rt.realtimeSinceLaunch() << " s of game time, seed " << o.seed << "\n";
  if (o.uiRects) player::printUiRects(rt, std::cout);
  if (o.dumpStore) dumpStore(rt.saveStore());
  return screenshotsFailed(rt, screen, o) ? kFailed : 0;
}

// --odds N: the races on workers, then the table on stdout and, if asked, as CSV and a chart.
// Ctrl-C stops the workers: the races finished by then make a table marked partial.
unsigned oddsJobs(const player::Options& o) {
  return o.jobs > 0 ? static_cast<unsigned>(std::min<std::uint64_t>(o.jobs, 1024))
                    : std::max(1u, std::thread::hardware_concurrency());
}

// --track-seed N --odds R: each candidate's verdict, then the accepted one's table.
int judgeTrack(const player::Options& o) {
  const player::StopSignals stop;
  const player::SeedTrack track = player::acceptTrack(o, oddsJobs(o),
                                                      {engine::progressStyleFor(2, o.quiet), stop.fd()});
  for (const std::string& line : track.reports) std::cout << line << "\n";
  if (!track.error.empty()) {
    std::cout.flush();
    say(LogLevel::Error, track.error);
    return stop.signal() != 0 ? stop.exitCode() : kFailed;
  }
  std::cout << engine::watch::formatOddsTable(track.table);
  std::cout.flush();
  return 0;
}

int odds(const player::Options& o) {
  player::OddsRun run{o.scenesDir, o.scene, o.seed, o.odds, {}, {}, 0};
  if (o.workerCount > 0 && o.trackCandidate) {
    run.trackCandidate = o.trackCandidate;
    run.sceneJson = engine::content::holdAtPodium(player::candidateScene(o.scenesDir, *o.trackCandidate, o.scene),
                                                  o.scene + ".json");
    run.finishWithin = engine::content::AcceptanceRule{}.finishSeconds;
  }
  if (o.workerCount > 0) return player::runOddsWorker(run, o.workerIndex, o.workerCount, std::cout);
  if (o.trackSeed) return judgeTrack(o);
  const unsigned jobs = oddsJobs(o);
  const player::StopSignals stop;
  const player::OddsGathered got = player::runOddsWorkers(run, player::selfExe(), jobs,
                                                          {engine::progressStyleFor(2, o.quiet), stop.fd()});
  if (!got.error.empty()) {
    say(LogLevel::Error, got.error);
    return kFailed;
  }
  const int done = stop.signal() != 0 ? stop.exitCode() : 0;
  if (got.tally.count() == 0) {
    say(LogLevel::Error, "odds: stopped before any race finished");
    return done;
  }
  const engine::watch::OddsTable table = got.tally.table(o.scene, o.seed);
  std::cout << engine::watch::formatOddsTable(table);
  std::cout.flush();
  if (!o.oddsCsv.empty()) {
    std::ofstream csv(o.oddsCsv, std::ios::binary);
    csv << engine::watch::oddsCsv(table);
    if (!csv.flush()) {
      say(LogLevel::Error, "odds: cannot write '" + o.oddsCsv + "'");
      return kFailed;
    }
  }
  std::string pngError;
  if (!o.oddsPng.empty() && !engine::watch::writePng(engine::watch::drawOddsChart(table), o.oddsPng, pngError)) {
    say(LogLevel::Error, "odds: " + pngError);
    return kFailed;
  }
  return done;
}

// The catalogue's scenes and those made from them: the grand prix's and a seed's track.
void addScenes(engine::Runtime& rt, const player::Options& o, const player::SeedTrack& track) {
  marbles::addGrandPrix(rt, o.scenesDir);
  if (o.trackSeed) rt.addScene(track.name, track.json);
}

// The run's scenes, on the screen openScreen gave (none: headless); a seed's track, when asked.
int play(const player::Options& o, player::Screen* screen, const player::SeedTrack& track) {
  platform::Registry registry;
  marbles::registerGame(registry);
  player::Options opts = o;
  if (o.trackSeed) opts.scene = track.name;
  // In a window nothing plays by itself unless asked: the menu waits for the player.
  const bool waits = screen && screen->windowed() && opts.autoplay && !opts.autoplayGiven;
  if (waits) opts.autoplay = false;
  if (opts.autoplay && !opts.check) {
    if (!opts.seedGiven) opts.seed = clockSeed();
    if (opts.store.empty()) opts.store = ":memory:";  // never the player's saved game
    std::cout << "seed " << opts.seed << "\n";
  }
  engine::RuntimeOptions ro;
  ro.scenesDir = opts.scenesDir;
  ro.frameSeconds = opts.dt;
  ro.seed = opts.seed;
  ro.autoplay = opts.autoplay;
  if (opts.grandPrix) ro.autoplayRoute = "grand-prix";
  ro.interactive = screen && screen->windowed();  // a player there closes the ads
  ro.debugDraw = opts.debugDraw;
  if (ro.interactive) ro.linkOpener = player::openWithSystem;  // headless, a link is only logged
#ifndef __EMSCRIPTEN__  // a page has no worker processes to judge a seed's track on
  ro.seedTracks = player::seedTrackMaker(opts, oddsJobs(opts), !ro.interactive);
#endif
  if (screen) ro.pictures = screen->pictures([opts](std::string_view scene) { return player::sceneText(opts, scene); });
  ro.registry = &registry;
  player::MissedPresses missed;
  ro.log = [&missed](LogLevel level, std::string_view text) {
    engine::writeStderrLine(level, text);
    keptErrors.onLog(level, text);
    missed.onLog(level, text);
  };
  if (o.check) {
    engine::Runtime rt(std::move(ro));
    addScenes(rt, opts, track);
    return checkScenes(rt);
  }
  try {
    ro.store = openStore(opts);
    if (const std::string moved = ro.store->backupNotice(); !moved.empty()) say(LogLevel::Warning, moved);
  } catch (const std::exception& e) {  // StoreError names the file; the option, when it was given
    say(LogLevel::Error, (o.store.empty() ? "" : "--store: ") + std::string(e.what()));
    return kFailed;
  }
  engine::Runtime rt(std::move(ro));
  const bool windowed = screen && screen->windowed();
  if (!windowed) rt.setWindowSize(opts.width, opts.height);  // a window sets its own each frame
  if (windowed)
    screen->keepSettings(rt, opts.width != player::Options{}.width || opts.height != player::Options{}.height);
  // The screen outlives this runtime: its kept settings let go of it first.
  const struct Release {
    player::Screen* screen;
    ~Release() {
      if (screen) screen->releaseSettings();
    }
  } release{windowed ? screen : nullptr};
  const player::RunSound sound(rt, !windowed, {o.sound, o.mute});
  addScenes(rt, opts, track);
  engine::watch::WatchOptions watching = marbles::watchOptions(opts.seed, opts.autoplay);
  if (!opts.camera.empty())
    watching.startCamera = opts.camera == "director" ? engine::watch::CameraMode::Director
                                                     : engine::watch::CameraMode::Leader;
  engine::watch::RaceWatch watch(rt, std::move(watching));
  const engine::watch::RacerHistory history(rt, marbles::historyOptions());
  // Only where pictures are drawn: a run without them records nothing to replay.
  std::optional<engine::watch::FinishReplay> replay;
  if (screen) replay.emplace(rt, watch);
  if (!rt.start(opts.scene)) return kFailed;
  if (opts.autoplay) return autoplay(rt, watch, opts, screen);
  if (waits) {
    std::optional<player::AutoplayReport> report;
    if (o.report) report.emplace(std::cout, &watch);
    if (report) report->observe(rt);
    while (step(rt, screen)) {
      if (!report) continue;
      report->observe(rt);
      std::cout.flush();
    }
    return screenshotsFailed(rt, screen, opts) ? kFailed : 0;
  }
  player::OrderPrinter order(o.orderEvery, std::cout);

  std::multimap<std::uint64_t, std::string> presses;
  for (const player::Press& p : o.presses) presses.emplace(p.frame, p.control);
  for (std::uint64_t f = 1; f <= o.frames; ++f) {
    auto [from, to] = presses.equal_range(f);
    std::vector<std::string> now;
    for (auto it = from; it != to; ++it) now.push_back(it->second);
    for (const std::string& control : now) rt.press(control);
    player::tapsBefore(rt, o.taps, f);
    missed.beginFrame(f, std::move(now));
    const bool go = step(rt, screen);
    order.afterFrame(watch);
    if (!go) break;
  }
  if (o.uiRects) player::printUiRects(rt, std::cout);
  if (o.dumpStore) dumpStore(rt.saveStore());
  for (const player::Press& p : missed.missed())
    say(LogLevel::Error, "press " + p.control + "@" + std::to_string(p.frame) + " found no active control");
  const bool shotsFailed = screenshotsFailed(rt, screen, opts);
  return missed.missed().empty() && !shotsFailed ? 0 : kFailed;
}

int run(const player::Options& o, const std::filesystem::path& dataDir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(o.scenesDir, ec)) {
    say(LogLevel::Error, "scenes directory '" + o.scenesDir + "' not found");
    return kFailed;
  }
  if (o.odds > 0) return odds(o);
  player::SeedTrack track;
  if (o.trackSeed) {  // raced until a candidate is accepted, before anything is shown
    track = player::acceptTrack(o, oddsJobs(o), {engine::progressStyleFor(2, o.quiet), -1});
    if (!track.error.empty()) {
      say(LogLevel::Error, track.error);
      return kFailed;
    }
  }
  std::string screenError;
  const std::unique_ptr<player::Screen> screen = player::openScreen(o, dataDir, screenError);
  if (!screenError.empty()) {
    say(LogLevel::Error, screenError);
    return kFailed;
  }
  int code = kFailed;
  try {
    code = play(o, screen.get(), track);
  } catch (const std::exception& e) {
    say(LogLevel::Error, e.what());
  }
  if (code != 0 && screen && screen->windowed()) screen->showErrors(keptErrors.text());
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  // No default scenes: without --scenes they come from the data directory.
  const player::Parsed parsed = player::parseOptions(args, "", MARBLES_VERSION);
  if (!parsed.options) {  // --help, --version or a bad option
    std::cout << parsed.out;
    std::cerr << parsed.err;
    return parsed.exitCode;
  }
  // The game's data: its scenes/ (unless --scenes names others) and images/.
  player::Options options = *parsed.options;
  if (options.quiet) engine::setStderrLevel(LogLevel::Warning);
  const player::DataDir data = player::findDataDir(std::getenv(player::kDataEnv), player::executablePath(argv[0]),
                                                   MARBLES_DATA_FROM_BIN);
  if (options.scenesDir.empty()) {
    if (data.path.empty()) {
      say(LogLevel::Error, data.error);
      return kFailed;
    }
    options.scenesDir = (data.path / "scenes").string();
  }
  try {
    return run(options, data.path);
  } catch (const std::exception& e) {
    say(LogLevel::Error, e.what());
    return kFailed;
  }
}
