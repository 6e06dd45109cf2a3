// The option table: each option is declared once, with its help text, the checks of its value
// and where the value goes; --help and the error messages are generated from it.
//
// Values are checked as text before anything converts them, so that a message quotes what was
// given, and numbers are converted here: CLI11's own conversion reads "010" as octal and wraps
// "-1" round to the largest unsigned value.

#include "options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <sstream>

namespace player {

namespace {

// ----- values -----

bool toWholeNumber(const std::string& s, std::uint64_t& out) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return false;  // no sign, no space
  // Base 10 makes "010" ten. An overflow shows in ec and trailing text in end: "12x" is refused
  // although out then already holds 12, so out counts only when the result is true.
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

bool toSeconds(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  // strtod also takes signs, leading spaces, exponents, "inf" and "nan". The test below refuses
  // the last two and any trailing text; the range is left to secondsBetween.
  out = std::strtod(s.c_str(), &end);
  return end == s.c_str() + s.size() && std::isfinite(out);
}

// "THING@F": the text before the last '@', and a frame counted from 1.
bool toAtFrame(const std::string& s, std::string& thing, std::uint64_t& frame) {
  // Searching from the end lets the thing itself contain '@': "a@b@3" gives "a@b" at frame 3. An
  // empty thing, as in "@3", is refused.
  const std::size_t at = s.rfind('@');
  if (at == std::string::npos || at == 0 || !toWholeNumber(s.substr(at + 1), frame) || frame < 1) return false;
  thing = s.substr(0, at);
  return true;
}

// "WxH": two whole numbers of pixels, each from 1 to kMaxPixels.
constexpr std::uint64_t kMaxPixels = 16384;
bool toSize(const std::string& s, int& width, int& height) {
  // Splitting at the first 'x' makes "1x2x3" fail, because "2x3" is no whole number.
  const std::size_t x = s.find('x');
  std::uint64_t w = 0, h = 0;
  if (x == std::string::npos || !toWholeNumber(s.substr(0, x), w) || !toWholeNumber(s.substr(x + 1), h)) return false;
  // The limits are tested on the 64-bit values, before the narrowing to int; width and height stay
  // untouched when the size is refused.
  if (w < 1 || h < 1 || w > kMaxPixels || h > kMaxPixels) return false;
  width = int(w);
  height = int(h);
  return true;
}

// "X,Y@F": whole pixels from the top left and a frame counted from 1.
bool toTap(const std::string& s, Tap& tap) {
  const std::size_t comma = s.find(','), at = s.rfind('@');
  // For "10,20@3" the comma is at 2 and the '@' at 5, so y takes 5 - 2 - 1 = 2 characters. An '@'
  // before the comma is refused here, which keeps that length from wrapping round.
  if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
  std::uint64_t x = 0, y = 0;
  const bool ok = toWholeNumber(s.substr(0, comma), x) && toWholeNumber(s.substr(comma + 1, at - comma - 1), y) &&
                  toWholeNumber(s.substr(at + 1), tap.frame) && tap.frame >= 1;
  constexpr std::uint64_t kMaxPixel = 1 << 20;  // far beyond any screen, and exact in a float
  if (!ok || x > kMaxPixel || y > kMaxPixel) return false;
  tap.x = static_cast<int>(x);
  tap.y = static_cast<int>(y);
  return true;
}

// "W/J": worker W (from 0) of J.
bool toWorker(const std::string& s, std::uint64_t& index, std::uint64_t& count) {
  const std::size_t slash = s.find('/');
  // "3/4" is the last of four workers and "4/4" is refused. The test index < count also rules out
  // a count of 0, with which runOddsWorker's loop would not advance.
  return slash != std::string::npos && toWholeNumber(s.substr(0, slash), index) &&
         toWholeNumber(s.substr(slash + 1), count) && index < count;
}

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

// In CLI11 a validator accepts a value by returning an empty string; any other text is the error.
// The second argument is the validator's description, left empty here and below so that it adds
// nothing to the type name in --help.
const CLI::Validator kNotEmpty(
    [](std::string& v) { return v.empty() ? std::string("needs a value, not an empty one") : std::string(); }, "");

// The number parsed here is thrown away: a validator only judges the text, and the option's
// callback converts it again.
const CLI::Validator kWholeNumber(
    [](std::string& v) {
      std::uint64_t n = 0;
      return toWholeNumber(v, n) ? std::string() : inQuotes(v) + " is not a whole number (0 or more)";
    },
    "");

CLI::Validator atFrameValue(const std::string& thingName) {
  // The lambda keeps its own copy of the name, since the validator is used during the parse, long
  // after this function has returned.
  return CLI::Validator(
      [thingName](std::string& v) {
        std::string thing;
        std::uint64_t frame = 0;
        return toAtFrame(v, thing, frame) ? std::string()
                                          : inQuotes(v) + " is not " + thingName + "@FRAME with FRAME 1 or more";
      },
      "");
}

const CLI::Validator kSize(
    [](std::string& v) {
      int w = 0, h = 0;
      // The message spells out the limit, so it has to change together with kMaxPixels.
      return toSize(v, w, h) ? std::string() : inQuotes(v) + " is not WIDTHxHEIGHT in pixels, each from 1 to 16384";
    },
    "");

// The callback of --msaa relies on this list: whatever passes and is not "auto" is a number that
// std::stoi can read.
const CLI::Validator kMsaa(
    [](std::string& v) {
      return v == "auto" || v == "0" || v == "2" || v == "4" || v == "8" ? std::string()
                                                                         : inQuotes(v) + " is not auto, 0, 2, 4 or 8";
    },
    "");

const CLI::Validator kTap(
    [](std::string& v) {
      Tap t;
      return toTap(v, t) ? std::string() : inQuotes(v) + " is not X,Y@FRAME with whole pixels X, Y and FRAME 1 or more";
    },
    "");

const CLI::Validator kAtLeastOne(
    [](std::string& v) {
      std::uint64_t n = 0;
      return toWholeNumber(v, n) && n >= 1 ? std::string() : inQuotes(v) + " is not a whole number of 1 or more";
    },
    "");

const CLI::Validator kOddsRaces(
    [](std::string& v) {
      std::uint64_t n = 0;
      // Text that is no number and a number that is too large get different messages; the second
      // quotes kMaxOddsRaces.
      if (!toWholeNumber(v, n) || n < 1) return inQuotes(v) + " is not a whole number of 1 or more";
      if (n > kMaxOddsRaces)
        return inQuotes(v) + " is more races than one run takes (" + std::to_string(kMaxOddsRaces) + ")";
      return std::string();
    },
    "");

const CLI::Validator kCamera(
    [](std::string& v) {
      return v == "leader" || v == "director" ? std::string() : inQuotes(v) + " is not leader or director";
    },
    "");

CLI::Validator secondsBetween(double low, double high) {
  // The text of the range is built once, from the same bounds the check uses, so message and check
  // cannot disagree. Both bounds are allowed values.
  std::ostringstream range;
  range << "seconds from " << low << " to " << high;
  return CLI::Validator(
      [low, high, range = range.str()](std::string& v) {
        double s = 0;
        return toSeconds(v, s) && s >= low && s <= high ? std::string() : inQuotes(v) + " is not in " + range;
      },
      "");
}

// ----- the table -----

// What the declarations leave for after the parse.
struct Declared {
  // One THING@F as it was typed, with its option's name. The last frame is known only after the
  // whole parse, and the message then has to quote both.
  struct Scheduled {
    std::string option, value;
    std::uint64_t frame;
  };
  std::vector<const CLI::Option*> asksFixedRun;  // any of them given: a run of fixed frames
  std::vector<Scheduled> scheduled;              // every THING@F given, checked against the frames
  CLI::Option* odds = nullptr;
  std::vector<const CLI::Option*> oddsOnly;  // meaningless without --odds
  std::string worker;                        // --odds-worker W/J, checked after the parse
  const CLI::Option* jobs = nullptr;         // --odds's, and --track-seed's too

  // Records the option as one that asks for a fixed run and returns it, so that a declaration can
  // be wrapped in the call.
  CLI::Option* fixedRun(CLI::Option* o) {
    asksFixedRun.push_back(o);
    return o;
  }
};

CLI::Option* wholeNumber(CLI::App& app, const std::string& name, std::uint64_t& target, const std::string& help) {
  // The value is taken as a string to keep CLI11's own number conversion out. CLI11 runs the check
  // before the callback, so the result of toWholeNumber can be ignored here. The callback holds a
  // reference, so target must outlive the parse.
  return app
      .add_option_function<std::string>(
          name, [&target](const std::string& v) { toWholeNumber(v, target); }, help)
      ->type_name("N")
      ->check(kWholeNumber);
}

// The same for a number that may be absent.
CLI::Option* wholeNumber(CLI::App& app, const std::string& name, std::optional<std::uint64_t>& target,
                         const std::string& help) {
  return app
      .add_option_function<std::string>(
          name,
          [&target](const std::string& v) {
            std::uint64_t n = 0;
            toWholeNumber(v, n);
            // Assigning even a 0 makes the optional hold a value, so "--track-seed 0" still counts
            // as given.
            target = n;
          },
          help)
      ->type_name("N")
      ->check(kWholeNumber);
}

CLI::Option* seconds(CLI::App& app, const std::string& name, double& target, double low, double high,
                     const std::string& help) {
  // Works as wholeNumber does: the check has passed before the callback converts, and target keeps
  // its default when the option is absent.
  return app
      .add_option_function<std::string>(
          name, [&target](const std::string& v) { toSeconds(v, target); }, help)
      ->type_name("SECONDS")
      ->check(secondsBetween(low, high));
}

// A repeatable THING@F option: take gets each value's thing and frame, in the order given.
CLI::Option* atFrame(CLI::App& app, Declared& d, const std::string& name, const std::string& thingName,
                     const std::string& help, std::function<void(const std::string&, std::uint64_t)> take) {
  // The callback gets all values of the option in one call. It holds d by reference but owns name
  // and take, which would otherwise be gone by the time of the parse.
  auto each = [&d, name, take = std::move(take)](const std::vector<std::string>& values) {
    for (const std::string& v : values) {
      std::string thing;
      std::uint64_t frame = 0;
      toAtFrame(v, thing, frame);
      d.scheduled.push_back({name, v, frame});
      take(thing, frame);
    }
  };
  // TakeAll replaces the TakeLast that parseOptions sets as the default for every option; without
  // it, of several --press only the last would count.
  return app.add_option_function<std::vector<std::string>>(name, each, help)
      ->type_name(thingName + "@F")
      ->check(atFrameValue(thingName))
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// The repeatable --tap X,Y@F, in the order given.
CLI::Option* taps(CLI::App& app, Declared& d, Options& o) {
  // A tap has three parts, so it does not go through atFrame, but it is entered in scheduled in
  // the same way and gets the same check against the last frame.
  auto each = [&d, &o](const std::vector<std::string>& values) {
    for (const std::string& v : values) {
      Tap t;
      toTap(v, t);
      d.scheduled.push_back({"--tap", v, t.frame});
      o.taps.push_back(t);
    }
  };
  return app
      .add_option_function<std::vector<std::string>>(
          "--tap", each, "tap the window pixel X,Y (from the top left) at frame F, as a finger would; repeatable")
      ->type_name("X,Y@F")
      ->check(kTap)
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
}

// Watching races: the live order, and the odds of a track.
void declareWatching(CLI::App& app, Options& o, Declared& d) {
  seconds(app, "--order-every", o.orderEvery, kMinFrameSeconds, kMaxOrderSeconds,
          "print the race order every SECONDS of race time, from 0.001 to 3600");
  app.add_option("--camera", o.camera,
                 "the camera every race starts with: leader or director (default: the settings screen's, leader)")
      ->type_name("MODE")
      ->check(kCamera);
  // kOddsRaces is added to the kWholeNumber check that wholeNumber attaches; it does not replace
  // it.
  d.odds = wholeNumber(app, "--odds", o.odds,
                       "race --scene N times on worker processes and print its odds; N from 1 to 10000000")
               ->check(kOddsRaces);
  d.jobs = wholeNumber(app, "--jobs", o.jobs, "worker processes of --odds or --track-seed (default: one per core)")
               ->type_name("J")
               ->check(kAtLeastOne);
  // --jobs stands in this list like the others, but parseOptions lets it pass without --odds when
  // a track seed is given.
  d.oddsOnly.push_back(d.jobs);
  d.oddsOnly.push_back(app.add_option("--odds-csv", o.oddsCsv, "write the odds table of --odds as CSV to FILE")
                           ->type_name("FILE")
                           ->check(kNotEmpty));
  d.oddsOnly.push_back(
      app.add_option("--odds-png", o.oddsPng, "draw the win % per start slot of --odds as a PNG chart in FILE")
          ->type_name("FILE")
          ->check(kNotEmpty));
  // How an odds run starts its workers; not one of the player's own options, so not in --help.
  d.oddsOnly.push_back(app.add_option("--odds-worker", d.worker, "")->group(""));
  wholeNumber(app, "--track-seed", o.trackSeed,
              "play (or --check, or judge with --odds) the track generated from seed N");
  // How a track seed's odds run tells its workers the candidate to build.
  d.oddsOnly.push_back(wholeNumber(app, "--track-candidate", o.trackCandidate, "")->group(""));
}

// Binds every option to a field of o or to d. An option wrapped in fixedRun turns off the default
// autoplay when it is given; kFooter lists those options by hand, so a new one has to be added
// there too.
void declare(CLI::App& app, Options& o, Declared& d) {
  app.add_option("--scenes", o.scenesDir, "the scene catalogue: the files DIR/NAME.json (default: the game's scenes/)")
      ->type_name("DIR")
      ->check(kNotEmpty);
  d.fixedRun(app.add_option("--scene", o.scene, "the first scene, by its name in the catalogue (default: Menu)")
                 ->type_name("NAME")
                 ->check(kNotEmpty));
  app.add_flag("--headless", o.headless, "run without a window, also where there is a display");
  app.add_flag("--sound", o.sound, "play sound in a headless run too (a window plays it unless --mute)");
  app.add_flag("--mute", o.mute, "no sound in this run; the saved sound setting stays as it is");
  d.fixedRun(wholeNumber(app, "--frames", o.frames, "stop after N frames (default: 600)"));
  seconds(app, "--dt", o.dt, kMinFrameSeconds, kMaxFrameSeconds,
          "the duration of every frame, from 0.001 to 10 (default: 1/60)");
  // seedGiven tells "--seed 0" from no --seed at all; both leave the seed at 0.
  wholeNumber(app, "--seed", o.seed, "seed of the random source (default: 0; autoplay: drawn from the clock)")
      ->each([&o](const std::string&) { o.seedGiven = true; });
  app.add_option("--store", o.store,
                 "the saved-state file; :memory: keeps nothing (default: $XDG_DATA_HOME/marbles/save.db;"
                 " autoplay: a temporary store)")
      ->type_name("PATH")
      ->check(kNotEmpty);
  app.add_flag("--fresh-store", o.freshStore, "move an unusable saved-state file aside and start afresh");
  d.fixedRun(atFrame(app, d, "--press", "NAME", "press the control NAME at frame F (1 = the first); repeatable",
                     [&o](const std::string& name, std::uint64_t f) {
                       o.presses.push_back({name, f});
                     }));
  d.fixedRun(taps(app, d, o));
  d.fixedRun(app.add_flag("--dump-store", o.dumpStore, "at exit print every stored key as key<TAB>type<TAB>value"));
  d.fixedRun(app.add_flag("--ui-rects", o.uiRects,
                          "at exit print every visible element of the user interface as PATH KIND x y w h"
                          " (window pixels; headless: a window of --size)"));
  app.add_flag("-q,--quiet", o.quiet, "only warnings and errors on stderr: no [info] lines, no progress");
  app.add_flag("--check", o.check, "check every scene of the catalogue, list errors and warnings, load nothing");
  // autoplayGiven records that the flag was typed, since parseOptions also sets autoplay by itself
  // when no fixed run is asked for.
  app.add_flag("--autoplay", o.autoplay, "play a whole tournament by the scenes' AutoPress markers and print it")
      ->each([&o](const std::string&) { o.autoplayGiven = true; });
  app.add_flag("--grand-prix", o.grandPrix, "autoplay plays the grand prix of five races, not the tournament");
  app.add_flag("--report", o.report,
               "print the scenes, races and standings a player plays on stdout, as autoplay prints them");
  app.add_option_function<std::string>(
         "--size", [&o](const std::string& v) { toSize(v, o.width, o.height); },
         "the window's size and the screenshots', in pixels (default: 1280x720)")
      ->type_name("WxH")
      ->check(kSize);
  app.add_flag("--fullscreen", o.fullscreen, "a window that fills the screen");
  // A screenshot is scheduled but not wrapped in fixedRun, so asking for one alone leaves autoplay
  // as the default.
  atFrame(app, d, "--screenshot", "FILE", "write frame F as a PNG picture, in a window or headless; repeatable",
          [&o](const std::string& file, std::uint64_t f) {
            o.screenshots.push_back({file, f});
          });
  app.add_flag("--debug-draw", o.debugDraw, "show colliders and triggers as wireframes");
  // "auto" is stored as -1, which keeps it apart from 0, no multisampling.
  app.add_option_function<std::string>(
         "--msaa", [&o](const std::string& v) { o.msaa = v == "auto" ? -1 : std::stoi(v); },
         "multisampling, samples per pixel where the context offers them (default: auto, 4 on a GPU and none"
         " on a software rasteriser)")
      ->type_name("SAMPLES")
      ->check(kMsaa);
  declareWatching(app, o, d);
}

// A name of the table's, alone or before '=': its option, or none.
const CLI::Option* optionNamed(const CLI::App& app, const std::string& arg) {
  // The part before '=' is looked up, so "--seed=5" finds --seed. The get_option_no_throw call
  // gives null for an unknown name instead of an exception.
  if (!arg.starts_with("-") || arg == "-" || arg == "--") return nullptr;
  return app.get_option_no_throw(arg.substr(0, arg.find('=')));
}

// What CLI11 would take loosely or word in its own way, checked first: a flag with a value
// ("--check=1" is read as a setting of the flag), an empty value (which takes the next argument
// in its place), and an option with no value after it.
void checkValues(const CLI::App& app, const std::vector<std::string>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const CLI::Option* opt = optionNamed(app, arg);
    if (!opt) continue;  // an unknown one is named after the parse
    const std::size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      // An option's name in the place of the value means that the value was forgotten: "--scene
      // --mute" is refused rather than taken as a scene called "--mute".
      const bool none = i + 1 == args.size() || args[i + 1] == "--" || optionNamed(app, args[i + 1]);
      if (opt->get_expected_min() > 0 && none)
        throw CLI::ArgumentMismatch(arg + ": needs a value (" + opt->get_type_name() + "), none given");
      continue;
    }
    const std::string name = arg.substr(0, eq), value = arg.substr(eq + 1);
    // An expected minimum of 0 marks a flag, so "--check=1" stops here with the name "--check" and
    // the value "1".
    if (opt->get_expected_min() == 0) throw CLI::ArgumentMismatch(name + ": takes no value, not " + inQuotes(value));
    if (value.empty()) throw CLI::ArgumentMismatch(name + ": needs a value, not an empty one");
  }
}

// The first argument no option took, in the order given; "--" ends the options, and marbles
// takes no other arguments, so anything after it is refused too.
void checkLeftOver(const std::vector<std::string>& given, const std::vector<std::string>& left,
                   const std::vector<std::string>& afterEnd) {
  // Walking the arguments as given, rather than the left-over list, makes the message name the
  // first one the user typed.
  for (const std::string& arg : given) {
    const auto it = std::find(left.begin(), left.end(), arg);
    if (it == left.end()) continue;
    // The value is cut off an unknown option: "--foo=3" is reported as "--foo: no such option". A
    // lone "-" is treated as a plain argument.
    if (arg.starts_with("-") && arg != "-")
      throw CLI::ExtrasError(arg.substr(0, arg.find('=')) + ": no such option", CLI::ExitCodes::ExtrasError);
    throw CLI::ExtrasError(inQuotes(arg) + " is not an option, and marbles takes no other arguments",
                           CLI::ExitCodes::ExtrasError);
  }
  if (!afterEnd.empty())
    throw CLI::ExtrasError(
        inQuotes(afterEnd.front()) + " comes after '--', the end of the options, and marbles takes no other arguments",
        CLI::ExitCodes::ExtrasError);
}

const char* const kFooter =
    "Autoplay is the default when none of --frames, --press, --tap, --scene, --dump-store and\n"
    "--ui-rects is given.\n"
    "Exit codes: 0 done; 1 the run failed (the log on stderr says why); 2 a bad option.";

}  // namespace

// Turns the arguments into options, or into an exit code with the texts for stdout and stderr; it
// prints nothing itself. Checks that concern one value run during the parse, and those that
// compare options come after it, when all of them are known.
Parsed parseOptions(const std::vector<std::string>& args, const std::string& defaultScenes,
                    const std::string& version) {
  // The callbacks that declare installs hold references to o and d, so both must stay in place
  // until the parse is over; o is moved out at the very end.
  Options o;
  o.scenesDir = defaultScenes;
  Declared d;
  CLI::App app("marbles: plays the game's scenes, in a window where there is a display.", "marbles");
  // Must come before declare, because CLI11 copies these defaults into each option as it is added.
  // With it, "--seed 1 --seed 2" gives 2.
  app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);  // a later one wins
  app.set_version_flag("-V,--version", "marbles " + version, "print the version and exit");
  app.allow_extras();  // left over, they are named in our words below
  app.set_help_flag("-h,--help", "print this list and exit");
  app.footer(kFooter);
  app.failure_message([](const CLI::App*, const CLI::Error& e) {
    return "marbles: " + std::string(e.what()) + "\nrun 'marbles --help' for the options\n";
  });
  declare(app, o, d);

  Parsed result;
  try {
    // Only what stands before the first "--" is parsed; the rest goes to checkLeftOver to be
    // refused.
    const auto end = std::find(args.begin(), args.end(), "--");
    const std::vector<std::string> options(args.begin(), end);
    checkValues(app, options);
    app.parse(std::vector<std::string>(options.rbegin(), options.rend()));  // CLI11 takes them last first
    checkLeftOver(options, app.remaining(), std::vector<std::string>(end == args.end() ? end : end + 1, args.end()));
    bool fixed = false;
    for (const CLI::Option* opt : d.asksFixedRun) fixed = fixed || opt->count() > 0;
    // Autoplay is switched on here but not off: a typed --autoplay stays in force next to --frames
    // or --press.
    if (!fixed) o.autoplay = true;
    // An --odds of 0 cannot be typed, as kOddsRaces refuses it, so 0 here means that the option is
    // absent.
    for (const CLI::Option* opt : d.oddsOnly)
      if (opt->count() > 0 && o.odds == 0 && !(opt == d.jobs && o.trackSeed))
        throw CLI::ValidationError("--" + opt->get_lnames().front(), "goes only with --odds N");
    if (!d.worker.empty() && !toWorker(d.worker, o.workerIndex, o.workerCount))
      throw CLI::ValidationError("--odds-worker", inQuotes(d.worker) + " is not W/J with W below J");
    const bool sceneGiven = app.get_option("--scene")->count() > 0;
    // This concerns --track-seed alone: runOddsWorkers passes its workers --track-candidate
    // together with --scene, and that pair is accepted.
    if (o.trackSeed && sceneGiven)
      throw CLI::ValidationError("--track-seed", "names the scene itself: give no --scene with it");
    if (o.odds > 0 && !sceneGiven && !o.trackSeed)
      throw CLI::ValidationError("--odds", "needs --scene NAME, the track to race on (or --track-seed N)");
    if (o.trackSeed && o.odds > 0 && o.odds < kLeastTrackRaces)
      throw CLI::ValidationError(
          "--odds", "a generated track is judged on at least " + std::to_string(kLeastTrackRaces) + " races");
    // In autoplay o.frames is not taken as the end of the run, so any frame may be named. In a
    // fixed run with --frames 100, "--press Play@101" is refused and "Play@100" accepted.
    if (!o.autoplay)
      for (const Declared::Scheduled& s : d.scheduled)
        if (s.frame > o.frames)
          throw CLI::ValidationError(
              s.option, inQuotes(s.value) + " comes after the last frame (" + std::to_string(o.frames) + ")");
  } catch (const CLI::ParseError& e) {
    std::ostringstream out, err;
    // CLI11 raises --help and --version as parse errors too, with exit code 0, so they also end up
    // here. Its various other codes are folded into kBadOptions.
    result.exitCode = app.exit(e, out, err) == 0 ? 0 : kBadOptions;
    result.out = out.str();
    result.err = err.str();
    return result;
  }
  result.options = std::move(o);
  return result;
}

}  // namespace player
