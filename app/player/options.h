#pragma once

// The player's command line: what a run is asked to do, parsed from its arguments.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace player {

inline constexpr int kBadOptions = 2;  // exit code of a bad command line

// The shortest and longest frame --dt accepts, in seconds. The lower bound keeps the work of a
// run in step with its game time: autoplay's bound of game time is then a bound of frames too.
inline constexpr double kMinFrameSeconds = 0.001;
inline constexpr double kMaxFrameSeconds = 10;
inline constexpr double kMaxOrderSeconds = 3600;  // the longest --order-every
// The most races --odds takes: already most of a day at 175 races a second on twelve cores.
inline constexpr std::uint64_t kMaxOddsRaces = 10'000'000;
inline constexpr std::uint64_t kLeastTrackRaces = 200;  // a generated track is judged on no fewer

struct Press {
  std::string control;      // object name
  std::uint64_t frame = 1;  // 1 = the first frame
  bool operator==(const Press&) const = default;
};

// A scripted tap of the window pixel (x, y), from the top left, before frame `frame` runs.
struct Tap {
  int x = 0, y = 0;
  std::uint64_t frame = 1;  // 1 = the first frame
  bool operator==(const Tap&) const = default;
};

// A picture to write: frame F of the run as a PNG file.
struct Screenshot {
  std::string file;
  std::uint64_t frame = 1;  // after this frame (1 = the first)
  bool operator==(const Screenshot&) const = default;
};

struct Options {
  std::string scenesDir;
  std::string scene = "Menu";
  bool headless = false;       // --headless; a run with no display is headless too
  bool sound = false;          // --sound: a headless run plays sound too
  bool mute = false;           // --mute: no sound in this run, whatever the host
  std::uint64_t frames = 600;  // a bounded run when none is asked for
  double dt = 1.0 / 60;
  std::uint64_t seed = 0;
  std::string store;  // empty: the default file in the user's data directory
  bool freshStore = false;
  std::vector<Press> presses;
  std::vector<Tap> taps;
  bool uiRects = false;  // --ui-rects: list the screen's elements at the end of the run
  bool dumpStore = false;
  bool check = false;
  bool quiet = false;              // --quiet: warnings and errors only on stderr, no progress
  bool autoplay = false;           // --autoplay, or none of the options that ask for a fixed run given
  bool report = false;             // --report: print the scenes and races a player plays, as autoplay does
  bool autoplayGiven = false;      // --autoplay itself: a window plays by itself only when asked
  bool grandPrix = false;          // --grand-prix: autoplay plays the grand prix, not the tournament
  bool seedGiven = false;          // --seed given; otherwise autoplay draws one from the clock
  int width = 1280, height = 720;  // --size: of the window and of the screenshots, in pixels
  bool fullscreen = false;
  std::vector<Screenshot> screenshots;
  bool debugDraw = false;
  int msaa = -1;  // --msaa: samples per pixel; -1 (auto): 4 on a GPU, none on a software rasteriser
  // Watching races (docs/watching.md).
  double orderEvery = 0;   // --order-every: print the race order this often, game seconds; 0: never
  std::string camera;      // --camera: "leader" or "director", the camera races start with; "": the setting's
  std::uint64_t odds = 0;  // --odds N: race --scene N times and print its odds; 0: no odds run
  std::uint64_t jobs = 0;  // --jobs J: worker processes of an odds run; 0: one per core
  std::string oddsCsv;     // --odds-csv FILE
  std::string oddsPng;     // --odds-png FILE
  std::uint64_t workerIndex = 0, workerCount = 0;  // an odds run's worker: races W, W+J, ... (internal)
  // Generated tracks (docs/tracks.md).
  std::optional<std::uint64_t> trackSeed;       // --track-seed N: play, check or judge the track of seed N
  std::optional<std::uint64_t> trackCandidate;  // an odds worker's generated track (internal)
  bool operator==(const Options&) const = default;
};

// The outcome of parsing: options to run with, or text to print and an exit code (--help and
// --version: stdout and 0; a bad option: a message naming it and a hint on stderr, and 2).
struct Parsed {
  std::optional<Options> options;
  int exitCode = 0;
  std::string out;
  std::string err;
};

// args: the arguments after the program's name. version: what --version prints after "marbles ".
Parsed parseOptions(const std::vector<std::string>& args, const std::string& defaultScenes, const std::string& version);

}  // namespace player
