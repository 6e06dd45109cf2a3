// The command line, parsed in process: the option table of docs/player.md as cases, the
// refusals with the option and value they name, and the help that must list what the doc lists.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <ostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "options.h"

namespace player {

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Options. It prints both sides when a comparison fails; a field added to Options but not here
// could make two unequal values print alike.
void PrintTo(const Options& o, std::ostream* os) {
  *os << "{scenes=" << o.scenesDir << " scene=" << o.scene << " headless=" << o.headless << " sound=" << o.sound
      << " mute=" << o.mute << " frames=" << o.frames << " dt=" << o.dt << " seed=" << o.seed
      << " seedGiven=" << o.seedGiven << " store=" << o.store << " fresh=" << o.freshStore << " presses=";
  // Printed as on the command line, name before frame. A name may itself hold an '@', so the last
  // one before the comma is the separator.
  for (const Press& p : o.presses) *os << p.control << "@" << p.frame << ",";
  *os << " taps=";
  for (const Tap& t : o.taps) *os << t.x << "," << t.y << "@" << t.frame << ";";
  *os << " uiRects=" << o.uiRects << " dump=" << o.dumpStore << " check=" << o.check << " quiet=" << o.quiet
      << " autoplay=" << o.autoplay << " autoplayGiven=" << o.autoplayGiven << " size=" << o.width << "x" << o.height
      << " fullscreen=" << o.fullscreen << " screenshots=";
  for (const Screenshot& s : o.screenshots) *os << s.file << "@" << s.frame << ",";
  *os << " debugDraw=" << o.debugDraw << " msaa=" << o.msaa << " orderEvery=" << o.orderEvery << " camera=" << o.camera
      << " odds=" << o.odds << " jobs=" << o.jobs << " csv=" << o.oddsCsv << " png=" << o.oddsPng
      << " worker=" << o.workerIndex << "/" << o.workerCount << "}";
}

}  // namespace player

namespace {

using player::Options;
using player::Parsed;
using player::parseOptions;
using ::testing::HasSubstr;

// Handed to the parser as the default scenes directory and set again in defaults(), so a row that
// does not give --scenes must get exactly this back.
const std::string kScenes = "/game/scenes";

// The arguments come without the program's name, so an empty list stands for a bare `marbles`. The
// version is made up here, and the --version test looks for it in the output.
Parsed parse(const std::vector<std::string>& args) { return parseOptions(args, kScenes, "1.2.3"); }

// Brackets keep an empty argument visible in a failure message: "--scene" with an empty value
// shows as [--scene][].
std::string shown(const std::vector<std::string>& args) {
  std::string s;
  for (const std::string& a : args) s += "[" + a + "]";
  return s;
}

// What no option changes: a run of fixed frames unless it says otherwise.
Options defaults() {
  // The other fields keep the values Options gives itself. Autoplay is not switched on here, so
  // rows where the parser turns it on have to say so, even the row with no arguments.
  Options o;
  o.scenesDir = kScenes;
  return o;
}

// A command line that must parse, with what it changes.
struct Accepted {
  std::vector<std::string> args;
  // Applied to a fresh defaults() for each row, so a row states its differences and nothing
  // carries over to the next.
  std::function<void(Options&)> expect;  // changes to defaults() the args make
};

// One case or more per row of the option table, every other field left at its default.
TEST(Options, EachOptionSetsItsOwnValueAndNothingElse) {
  // Besides its own value, a row shows what the arguments do to autoplay. It stays on by default,
  // but --scene, --frames, --press, --tap, --dump-store or --ui-rects turns it off unless
  // --autoplay is given. That flag also sets autoplayGiven, which tells a request from the
  // default. In the same way seedGiven tells --seed=0 from no seed at all.
  const Accepted cases[] = {
      {{}, [](Options& o) { o.autoplay = true; }},
      {{"--scenes", "/tmp/s"}, [](Options& o) { o.scenesDir = "/tmp/s", o.autoplay = true; }},
      {{"--scene", "Track2"}, [](Options& o) { o.scene = "Track2"; }},
      {{"--scene=../x"}, [](Options& o) { o.scene = "../x"; }},  // the catalogue refuses it, not the parser
      {{"--headless"}, [](Options& o) { o.headless = true, o.autoplay = true; }},
      {{"--sound"}, [](Options& o) { o.sound = true, o.autoplay = true; }},
      {{"--mute"}, [](Options& o) { o.mute = true, o.autoplay = true; }},
      {{"--frames", "120"}, [](Options& o) { o.frames = 120; }},
      {{"--frames=0"}, [](Options& o) { o.frames = 0; }},
      {{"--frames", "010"}, [](Options& o) { o.frames = 10; }},  // decimal, never octal
      {{"--frames", "18446744073709551615"}, [](Options& o) { o.frames = 18446744073709551615ull; }},
      {{"--frames", "5", "--frames", "7"}, [](Options& o) { o.frames = 7; }},  // a later one wins
      {{"--dt", "0.5"}, [](Options& o) { o.dt = 0.5, o.autoplay = true; }},
      {{"--dt=0.001"}, [](Options& o) { o.dt = 0.001, o.autoplay = true; }},
      {{"--dt", "10"}, [](Options& o) { o.dt = 10, o.autoplay = true; }},
      {{"--seed", "7"}, [](Options& o) { o.seed = 7, o.seedGiven = true, o.autoplay = true; }},
      {{"--seed=0"}, [](Options& o) { o.seedGiven = true, o.autoplay = true; }},
      {{"--store", ":memory:"}, [](Options& o) { o.store = ":memory:", o.autoplay = true; }},
      {{"--fresh-store"}, [](Options& o) { o.freshStore = true, o.autoplay = true; }},
      {{"--press", "start@30"},
       [](Options& o) {
         o.presses = {{"start", 30}};
       }},
      {{"--press=a@b@2", "--press", "go@1", "--press", "a@b@2"},
       [](Options& o) {
         // Kept in the order given, not sorted by frame, and the repeated press is not merged:
         // three arguments make three entries.
         o.presses = {{"a@b", 2}, {"go", 1}, {"a@b", 2}};
       }},  // in order; the last '@' counts
      {{"--press", "go@600"},
       [](Options& o) {
         // The limit is the default frame count, since no --frames is given. Frames count from 1
         // and the last is included, so 600 passes here while the refusals below have 601 and 0.
         o.presses = {{"go", 600}};
       }},  // the last frame of 600
      {{"--frames", "3", "--press", "go@3"},
       [](Options& o) {
         // The same limit with a count given: frame 3 of 3 is still inside the run.
         o.frames = 3, o.presses = {{"go", 3}};
       }},
      {{"--tap", "640,360@90"},
       [](Options& o) {
         // Split at the '@' and then at the comma: x 640, y 360, frame 90.
         o.taps = {{640, 360, 90}};
       }},
      {{"--tap=0,0@1", "--tap", "1919,1079@2", "--tap", "0,0@1"},
       [](Options& o) {
         // A coordinate may be 0, unlike a frame, which starts at 1. The taps stay in command line
         // order.
         o.taps = {{0, 0, 1}, {1919, 1079, 2}, {0, 0, 1}};
       }},  // in order, repeats kept
      {{"--tap", "5,5@3", "--press", "go@3"},
       [](Options& o) {
         // A tap and a press may share a frame. They go to separate lists, whichever comes first
         // on the command line.
         o.taps = {{5, 5, 3}}, o.presses = {{"go", 3}};
       }},
      {{"--autoplay", "--tap", "1,2@9000"},
       [](Options& o) {
         // Frame 9000 is far past the default 600 and passes because autoplay was asked for. With
         // --tap alone, 601 is refused below.
         o.autoplay = o.autoplayGiven = true, o.taps = {{1, 2, 9000}};
       }},
      {{"--dump-store"}, [](Options& o) { o.dumpStore = true; }},
      {{"--ui-rects"}, [](Options& o) { o.uiRects = true; }},
      {{"--check"}, [](Options& o) { o.check = true, o.autoplay = true; }},
      {{"-q"}, [](Options& o) { o.quiet = true, o.autoplay = true; }},
      {{"--quiet", "--frames", "3"}, [](Options& o) { o.quiet = true, o.frames = 3; }},
      // "--" ends the options, and takes nothing itself.
      {{"--frames", "3", "--"}, [](Options& o) { o.frames = 3; }},
      {{"--"}, [](Options& o) { o.autoplay = true; }},
      {{"--autoplay", "--frames", "5"}, [](Options& o) { o.autoplay = o.autoplayGiven = true, o.frames = 5; }},
      // Autoplay has no last frame, so its presses are not held to --frames.
      {{"--autoplay", "--press", "go@9000"},
       [](Options& o) {
         o.autoplay = o.autoplayGiven = true, o.presses = {{"go", 9000}};
       }},
      {{"--size", "640x360"}, [](Options& o) { o.width = 640, o.height = 360, o.autoplay = true; }},
      {{"--size=1x16384"}, [](Options& o) { o.width = 1, o.height = 16384, o.autoplay = true; }},
      {{"--fullscreen"}, [](Options& o) { o.fullscreen = true, o.autoplay = true; }},
      {{"--debug-draw"}, [](Options& o) { o.debugDraw = true, o.autoplay = true; }},
      {{"--msaa", "4"}, [](Options& o) { o.msaa = 4, o.autoplay = true; }},
      {{"--msaa", "0", "--msaa=auto"}, [](Options& o) { o.msaa = -1, o.autoplay = true; }},
      {{"--camera", "director"}, [](Options& o) { o.camera = "director", o.autoplay = true; }},
      // A screenshot asks for no fixed run: autoplay stays the default, and has no last frame.
      {{"--screenshot", "t.png@9000"},
       [](Options& o) {
         // Frame 9000 passes because autoplay is on, though nobody asked for it. Adding --scene
         // makes the run a fixed one, and then the refusals below turn down frame 601.
         o.screenshots = {{"t.png", 9000}}, o.autoplay = true;
       }},
      {{"--scene", "Track1", "--screenshot", "a@b.png@2", "--screenshot=c.png@600"},
       [](Options& o) {
         o.scene = "Track1", o.screenshots = {{"a@b.png", 2}, {"c.png", 600}};
       }},
      {{"--order-every", "2.5"}, [](Options& o) { o.orderEvery = 2.5, o.autoplay = true; }},
      {{"--scene", "Track1", "--order-every=0.001"}, [](Options& o) { o.scene = "Track1", o.orderEvery = 0.001; }},
      {{"--odds", "400", "--scene", "Track1"}, [](Options& o) { o.odds = 400, o.scene = "Track1"; }},
      {{"--odds", "10000000", "--scene", "Track1"}, [](Options& o) { o.odds = 10000000, o.scene = "Track1"; }},
      {{"--odds", "8", "--scene", "Track2", "--jobs", "3", "--odds-csv", "t.csv", "--odds-png", "t.png"},
       [](Options& o) { o.odds = 8, o.scene = "Track2", o.jobs = 3, o.oddsCsv = "t.csv", o.oddsPng = "t.png"; }},
      {{"--odds", "4", "--scene", "Track1", "--odds-worker", "1/3"},
       [](Options& o) { o.odds = 4, o.scene = "Track1", o.workerIndex = 1, o.workerCount = 3; }},
  };
  for (const Accepted& c : cases) {
    const Parsed p = parse(c.args);
    // Has to be an ASSERT: the comparison below dereferences the options, which are empty when
    // parsing fails. The parser's own error is shown with the arguments.
    ASSERT_TRUE(p.options) << shown(c.args) << ": " << p.err;
    Options want = defaults();
    c.expect(want);
    // Compares the whole value, so an option that also changes a field its row does not mention
    // fails here.
    EXPECT_EQ(*p.options, want) << shown(c.args);
  }
}

// A command line that must be refused, with the complaint it must get.
struct Refused {
  std::vector<std::string> args;
  // Matched as part of the error text, right after "marbles: ", so a row may stop before the end
  // of a long message.
  std::string message;  // names the option and the value
};

TEST(Options, BadOptionsExitTwoNamingTheOptionAndValueWithAHint) {
  // Some rows fix rules that are easy to lose. A frame is checked against --frames after all
  // arguments are read, so "--press go@4 --frames 3" fails although the limit comes second. A
  // following argument that starts with "--" is not taken as a value, so "--scene --frames 3"
  // lacks a name, while "-1" is taken and then refused as a number. 18446744073709551616 is one
  // more than 64 bits hold and must be refused, not wrapped to 0; one less is accepted above.
  const Refused cases[] = {
      {{"--nope"}, "--nope: no such option"},
      {{"--nope=3", "--frames", "3"}, "--nope: no such option"},
      {{"-x"}, "-x: no such option"},
      {{"stray"}, "'stray' is not an option, and marbles takes no other arguments"},
      {{"--frames", "3", "4"}, "'4' is not an option, and marbles takes no other arguments"},
      {{"--", "--frames", "3"}, "'--frames' comes after '--', the end of the options, and marbles takes no other"},
      {{"--frames", "3", "--", "x"}, "'x' comes after '--', the end of the options"},
      {{"--frames"}, "--frames: needs a value (N), none given"},
      {{"--scene", "--frames", "3"}, "--scene: needs a value (NAME), none given"},
      {{"--frames", "--", "3"}, "--frames: needs a value (N), none given"},
      {{"--frames="}, "--frames: needs a value, not an empty one"},
      {{"--frames", "ten"}, "--frames: 'ten' is not a whole number"},
      {{"--frames", "-1"}, "--frames: '-1' is not a whole number"},
      {{"--frames", "+5"}, "--frames: '+5' is not a whole number"},
      {{"--frames", "0x10"}, "--frames: '0x10' is not a whole number"},
      {{"--frames", "18446744073709551616"}, "--frames: '18446744073709551616' is not a whole number"},
      {{"--seed", "-3"}, "--seed: '-3' is not a whole number"},
      {{"--dt", "0"}, "--dt: '0' is not in seconds from 0.001 to 10"},
      {{"--dt", "1e-6"}, "--dt: '1e-6' is not in seconds from 0.001 to 10"},
      {{"--dt", "0.0009"}, "--dt: '0.0009' is not in seconds from 0.001 to 10"},
      {{"--dt", "10.5"}, "--dt: '10.5' is not in seconds from 0.001 to 10"},
      {{"--dt", "nan"}, "--dt: 'nan' is not in seconds"},
      {{"--dt", "inf"}, "--dt: 'inf' is not in seconds"},
      {{"--dt", "1/60"}, "--dt: '1/60' is not in seconds"},
      {{"--press", "go"}, "--press: 'go' is not NAME@FRAME"},
      {{"--press", "go@0"}, "--press: 'go@0' is not NAME@FRAME"},
      {{"--press", "@3"}, "--press: '@3' is not NAME@FRAME"},
      {{"--press", "go@x"}, "--press: 'go@x' is not NAME@FRAME"},
      {{"--press", "go@601"}, "--press: 'go@601' comes after the last frame (600)"},
      {{"--press", "go@4", "--frames", "3"}, "--press: 'go@4' comes after the last frame (3)"},
      {{"--frames=0", "--press=go@1"}, "--press: 'go@1' comes after the last frame (0)"},
      {{"--tap", "640,360"}, "--tap: '640,360' is not X,Y@FRAME"},
      {{"--tap", "640@3"}, "--tap: '640@3' is not X,Y@FRAME"},
      {{"--tap", "1,2@0"}, "--tap: '1,2@0' is not X,Y@FRAME"},
      {{"--tap", "-1,2@3"}, "--tap: '-1,2@3' is not X,Y@FRAME"},
      {{"--tap", "1.5,2@3"}, "--tap: '1.5,2@3' is not X,Y@FRAME"},
      {{"--tap", "1,,2@3"}, "--tap: '1,,2@3' is not X,Y@FRAME"},
      {{"--tap", "3@1,2"}, "--tap: '3@1,2' is not X,Y@FRAME"},
      {{"--tap", "99999999,2@3"}, "--tap: '99999999,2@3' is not X,Y@FRAME"},
      {{"--tap", "1,2@601"}, "--tap: '1,2@601' comes after the last frame (600)"},
      {{"--ui-rects=yes"}, "--ui-rects: takes no value, not 'yes'"},
      {{"--check=1"}, "--check: takes no value, not '1'"},
      {{"-q=1"}, "-q: takes no value, not '1'"},
      {{"--headless=true"}, "--headless: takes no value, not 'true'"},
      {{"--scene", ""}, "--scene: needs a value, not an empty one"},
      {{"--scene=", "--frames", "3"}, "--scene: needs a value, not an empty one"},
      {{"--store", ""}, "--store: needs a value, not an empty one"},
      {{"--scenes="}, "--scenes: needs a value, not an empty one"},
      {{"--size", "640"}, "--size: '640' is not WIDTHxHEIGHT in pixels"},
      {{"--size", "0x360"}, "--size: '0x360' is not WIDTHxHEIGHT in pixels"},
      {{"--size", "640x16385"}, "--size: '640x16385' is not WIDTHxHEIGHT in pixels"},
      {{"--size", "640X360"}, "--size: '640X360' is not WIDTHxHEIGHT in pixels"},
      {{"--size", "-640x360"}, "--size: '-640x360' is not WIDTHxHEIGHT in pixels"},
      {{"--screenshot", "t.png"}, "--screenshot: 't.png' is not FILE@FRAME"},
      {{"--screenshot", "t.png@0"}, "--screenshot: 't.png@0' is not FILE@FRAME"},
      {{"--scene", "Track1", "--screenshot", "t.png@601"},
       "--screenshot: 't.png@601' comes after the last frame (600)"},
      {{"--fullscreen=1"}, "--fullscreen: takes no value, not '1'"},
      {{"--msaa", "3"}, "--msaa: '3' is not auto, 0, 2, 4 or 8"},
      {{"--msaa", "04"}, "--msaa: '04' is not auto, 0, 2, 4 or 8"},
      {{"--camera", "Director"}, "--camera: 'Director' is not leader or director"},
      {{"--order-every", "0"}, "--order-every: '0' is not in seconds from 0.001 to 3600"},
      {{"--order-every", "4000"}, "--order-every: '4000' is not in seconds from 0.001 to 3600"},
      {{"--odds", "5"}, "--odds: needs --scene NAME, the track to race on"},
      {{"--odds", "0", "--scene", "Track1"}, "--odds: '0' is not a whole number of 1 or more"},
      {{"--odds", "10000001", "--scene", "Track1"}, "--odds: '10000001' is more races than one run takes (10000000)"},
      {{"--odds", "1000000000000", "--scene", "Track1"}, "--odds: '1000000000000' is more races than one run takes"},
      {{"--jobs", "2"}, "--jobs: goes only with --odds N"},
      {{"--odds-png", "a.png", "--scene", "Track1"}, "--odds-png: goes only with --odds N"},
      {{"--odds", "2", "--scene", "Track1", "--jobs", "0"}, "--jobs: '0' is not a whole number of 1 or more"},
      {{"--odds", "2", "--scene", "Track1", "--odds-worker", "3/3"}, "--odds-worker: '3/3' is not W/J with W below J"},
  };
  // Nothing here reads the options, so EXPECT is enough and one run reports each row that fails.
  for (const Refused& c : cases) {
    const Parsed p = parse(c.args);
    EXPECT_FALSE(p.options) << shown(c.args);
    EXPECT_EQ(p.exitCode, player::kBadOptions) << shown(c.args);
    // With the program's name in front, the message has to open the complaint rather than turn up
    // somewhere later in it.
    EXPECT_THAT(p.err, HasSubstr("marbles: " + c.message)) << shown(c.args);
    EXPECT_THAT(p.err, HasSubstr("run 'marbles --help' for the options")) << shown(c.args);
    // A refusal writes to the error text alone; the output text is for help and version.
    EXPECT_EQ(p.out, "") << shown(c.args);
  }
}

// Options are empty here as they are after a refusal, so a caller has to tell the two apart by the
// exit code, 0 here.
TEST(Options, HelpAndVersionPrintOnStdoutAndExitZero) {
  for (const char* flag : {"--version", "-V"}) {
    // The flag comes after a valid option and still wins: no options come back, so no run of 3
    // frames starts.
    const Parsed version = parse({"--frames", "3", flag});
    EXPECT_FALSE(version.options);
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, "marbles 1.2.3\n");
  }
  for (const char* help : {"--help", "-h"}) {
    const Parsed p = parse({help});
    EXPECT_FALSE(p.options);
    EXPECT_EQ(p.exitCode, 0);
    EXPECT_EQ(p.err, "");
    EXPECT_THAT(p.out, HasSubstr("Usage: marbles [OPTIONS]"));
    EXPECT_THAT(p.out, HasSubstr("Exit codes: 0"));
  }
}

// "--name VALUE" of every option: the rows of the doc's option table, and the lines of --help.
std::set<std::string> docOptions() {
  // The source directory is a string literal joined to the path at compile time. If the file
  // cannot be opened, the loop reads nothing and the set stays empty, which the size check in the
  // test catches.
  std::ifstream in(MARBLES_SOURCE_DIR "/docs/player.md");
  std::set<std::string> found;
  // Matches the first cell of a table row. A short form before the name is skipped, so "| `-q`,
  // `--quiet` |" gives "--quiet" and "| `--frames N` |" gives "--frames N". The cell has to end
  // right after the closing backtick. The value's characters cover forms such as X,Y@FRAME and
  // WIDTHxHEIGHT; a value written with others needs them added both here and in helpOptions().
  const std::regex row(R"(^\| (?:`-[a-zA-Z]`, )?`(--[a-z-]+(?: [A-Z@,x]+)?)` \|)");
  std::smatch m;
  // Rows that do not match, such as the table's heading or plain text, are passed over.
  for (std::string line; std::getline(in, line);)
    if (std::regex_search(line, m, row)) found.insert(m[1]);
  return found;
}

std::set<std::string> helpOptions() {
  // Takes the help from the parser in this process, so the built player is not started.
  std::istringstream in(parse({"--help"}).out);
  std::set<std::string> found;
  // Matches an option line of the help: exactly two spaces, a short form joined by a comma if
  // there is one, then the name and its value in capitals. The end is left open, so the
  // description after it is ignored. "  -q,--quiet" gives "--quiet", the same form docOptions()
  // makes of its row.
  const std::regex line(R"(^  (?:-[a-zA-Z],)?(--[a-z-]+(?: [A-Z@,x]+)?))");
  std::smatch m;
  for (std::string l; std::getline(in, l);)
    if (std::regex_search(l, m, line)) found.insert(m[1]);
  return found;
}

// Both sides are sets of name and value, so order does not matter, but an option listed on one
// side alone, or with its value named differently, fails.
TEST(Options, HelpListsExactlyTheOptionsOfTheDoc) {
  const std::set<std::string> doc = docOptions();
  // Stops with a plain reason when the document is missing or its table has changed form;
  // otherwise the comparison would report nearly all options as undocumented.
  ASSERT_GE(doc.size(), 10u) << "the option table of docs/player.md was not found";
  EXPECT_EQ(helpOptions(), doc);
}

}  // namespace
