// Runs the built `marbles` player as a child process and checks its exit codes and output.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "player_process.h"

namespace {

namespace fs = std::filesystem;
using playertest::readFile;
using playertest::Result;
using ::testing::HasSubstr;
using ::testing::Not;

using PlayerTest = playertest::PlayerRun;

// Two controls: "flag" sets the int key "news"; a recorder stores the string key "track".
const char* kRun = R"({"objects": [
  {"name": "recorder", "components": [{"class": "save_track", "fields": {"trackname": "Run"}}]},
  {"name": "board", "components": [{"class": "news"}]},
  {"name": "flag", "components": [{"class": "Button", "fields": {"calls": [
     {"target": "board", "component": "news", "operation": "newss"}]}}]}]})";

// The first run leaves a store file with one value from the scene's start and one from the press
// at frame 2; the second opens the same file with a scene that writes nothing, so whatever it
// dumps was read back from disk.
TEST_F(PlayerTest, PressAndDumpStoreAndASecondRunSeesTheFirstRunsValues) {
  scene("Run", kRun);
  scene("Empty", R"({"objects": []})");
  const std::string store = (dir / "save.db").string();
  Result first = run(
      withScenes({"--scene", "Run", "--frames", "5", "--press", "flag@2", "--store", store, "--dump-store"}));
  ASSERT_EQ(first.code, 0) << first.err;
  // news comes before track although the press that sets it follows the scene start that stores
  // track, so the dump is not in order of writing. Each entry is key, type and value, parted by
  // tabs.
  EXPECT_EQ(first.out, "news\tint\t1\ntrack\tstring\tRun\n");

  Result second = run(withScenes({"--scene", "Empty", "--frames", "1", "--store", store, "--dump-store"}));
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.out, first.out);
}

// Zero frames still start the scene, so the recorder stores track and that write has to be in the
// file when the process ends. Nothing is pressed, so news has no entry.
TEST_F(PlayerTest, WritesOfTheSceneStartReachTheFileEvenWithNoFrames) {
  scene("Run", kRun);
  scene("Empty", R"({"objects": []})");
  const std::string store = (dir / "save.db").string();
  ASSERT_EQ(run(withScenes({"--scene", "Run", "--frames", "0", "--store", store})).code, 0);
  // The dump is asked of a second process, as the first would show the value whether or not it had
  // reached the file.
  Result r = run(withScenes({"--scene", "Empty", "--frames", "0", "--store", store, "--dump-store"}));
  EXPECT_EQ(r.out, "track\tstring\tRun\n") << r.err;
}

// A button on a canvas; headless, the 1920x1080 reference lies on a 1280x720 window at 2/3.
const char* kTaps = R"({"objects": [
  {"name": "board", "components": [{"class": "news"}]},
  {"name": "hud", "components": [{"class": "Canvas"}], "children": [
    {"name": "go", "layout": {"anchor": [0, 0], "pivot": [0, 0], "offset": [100, 100], "size": [200, 100]},
     "components": [{"class": "Button", "fields": {"calls": [
       {"target": "board", "component": "news", "operation": "newss"}]}}]}]}]})";

// --ui-rects prints the button's pixels; a tap on any of them presses it, one beside them not.
TEST_F(PlayerTest, TapsPressExactlyThePixelsThatUiRectsLists) {
  scene("Taps", kTaps);
  // The memory store keeps these runs apart: no value from one tap can be there to answer for the
  // next.
  const Result listed = run(withScenes({"--scene", "Taps", "--frames", "1", "--ui-rects", "--store", ":memory:"}));
  ASSERT_EQ(listed.code, 0) << listed.err;
  // At 2/3 the button spans 66.67 to 200 across and 66.67 to 133.33 down. The edges round to 67,
  // 200, 67 and 133, which gives x 67, y 67, width 133 and height 66: columns 67 to 199 and rows
  // 67 to 132.
  ASSERT_EQ(listed.out, "hud/go Button 67 67 133 66\n");
  // The first two taps are the corner pixels of that rectangle, 67 + 133 - 1 = 199 and 67 + 66 - 1
  // = 132; the third is inside, on the run's last frame. The four misses each lie one pixel beyond
  // one edge: left, right, top, bottom.
  const struct {
    const char* tap;
    bool presses;
  } cases[] = {{"67,67@2", true},    {"199,132@2", true}, {"130,100@3", true}, {"66,100@2", false},
               {"200,100@2", false}, {"100,66@2", false}, {"100,133@2", false}};
  for (const auto& c : cases) {
    const Result r = run(
        withScenes({"--scene", "Taps", "--frames", "3", "--tap", c.tap, "--store", ":memory:", "--dump-store"}));
    // A tap on empty space is no error, unlike a --press that finds no control, so the misses exit
    // 0 too.
    EXPECT_EQ(r.code, 0) << c.tap << ": " << r.err;
    // An empty store dumps as nothing at all, so a miss is recognised by empty output.
    EXPECT_EQ(r.out, c.presses ? "news\tint\t1\n" : "") << c.tap;
  }
}

// One run of the test below: the --press values in the order given, the exit code, and the missed
// lines in the order they must appear, repeats included.
struct PressCase {
  std::vector<std::string> presses;
  int code;
  std::vector<std::string> missed;  // the error lines naming each press that found no control
};

// A press that finds no active object, or one without a Button, fails a fixed run; the others
// of the run still happen.
TEST_F(PlayerTest, PressThatFindsNoActiveControlFailsTheRunNamingItAndItsFrame) {
  // The scene offers each kind of target: flag has a Button, recorder has components but no
  // Button, inner is a child with no components, and ghost is not there at all.
  scene("Run", R"({"objects": [
    {"name": "recorder", "components": [{"class": "save_track", "fields": {"trackname": "Run"}},
                                          {"class": "news"}],
     "children": [{"name": "inner"}]},
    {"name": "flag", "components": [{"class": "Button", "fields": {"calls": [
       {"target": "recorder", "component": "news", "operation": "newss"}]}}]}]})");
  // In the third case flag@2 works between failing presses, yet the run exits 1 and names the
  // other three. In the last, two presses of flag in one frame both find it, and the same miss
  // given twice is reported twice.
  const PressCase cases[] = {
      {{"flag@1"}, 0, {}},
      {{"ghost@1"}, 1, {"[error] press ghost@1 found no active control"}},
      {{"ghost@2", "flag@2", "recorder@2", "inner@3"},
       1,
       {"[error] press ghost@2 found no active control", "[error] press recorder@2 found no active control",
        "[error] press inner@3 found no active control"}},
      {{"flag@2", "flag@2", "ghost@3", "ghost@3"},
       1,
       {"[error] press ghost@3 found no active control", "[error] press ghost@3 found no active control"}},
  };
  for (const PressCase& c : cases) {
    // Three frames reach the latest press in the table, inner@3 or ghost@3.
    std::vector<std::string> args = {"--scene", "Run", "--frames", "3", "--store", ":memory:", "--dump-store"};
    for (const std::string& p : c.presses) args.insert(args.end(), {"--press", p});
    const Result r = run(withScenes(args));
    // The first press differs from case to case, so it is enough to tell which one failed.
    SCOPED_TRACE(c.presses.front());
    EXPECT_EQ(r.code, c.code) << r.err;
    // Only the lines naming a press and its frame are kept, since stderr also carries other
    // entries, such as the reason for each miss. Comparing whole vectors checks order and number
    // as well as text.
    std::vector<std::string> missed;
    std::istringstream err(r.err);
    for (std::string line; std::getline(err, line);)
      if (line.find("found no active control") != std::string::npos) missed.push_back(line);
    EXPECT_EQ(missed, c.missed);
    // A substring is enough because the cases that press flag also dump a news line.
    EXPECT_THAT(r.out, HasSubstr("track\tstring\tRun\n"));  // the run went on to its end
  }
  // A miss logs two entries: the one gathered above, with the frame, and this one, which says why
  // no control was found.
  const Result ghost = run(
      withScenes({"--scene", "Run", "--frames", "3", "--press", "ghost@1", "--store", ":memory:"}));
  EXPECT_THAT(ghost.err, HasSubstr("[error] press: no active object named 'ghost'"));
}

// Names from a scene or the command line land in log lines escaped: one entry, one line.
TEST_F(PlayerTest, ANewlineInANameCannotForgeALogLine) {
  // In this raw string the \n is two characters that the JSON parser turns into a newline; in the
  // --press argument below, the compiler does so. Both are the same name, so the object is found
  // and the complaint is about its missing Button.
  scene("Run", R"({"objects": [{"name": "two\nlines", "components": [{"class": "Label"}]}]})");
  const Result r = run(withScenes({"--scene", "Run", "--frames", "2", "--store", ":memory:", "--press", "two\nlines@1",
                                   "--press", "ghost\n[info] all is well\r\x1b[2K@2"}));
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr("[error] press: 'two\\nlines' has no Button\n"));
  // The expected text holds a backslash and a letter where the name held a control character. The
  // made-up [info] entry must stay inside the quotes of the one error line, which the pattern
  // below could not tell, as that entry on a line of its own would match it.
  EXPECT_THAT(r.err, HasSubstr("[error] press: no active object named 'ghost\\n[info] all is well\\r\\x1b[2K'\n"));
  std::istringstream err(r.err);
  // A raw newline in two\nlines would leave a line starting with "lines'", which has no level tag
  // and so fails the match.
  for (std::string line; std::getline(err, line);)
    EXPECT_THAT(line, ::testing::MatchesRegex(R"(\[(info|warning|error)\] .*)"));
}

TEST_F(PlayerTest, CheckNamesFileObjectAndFieldOfEveryError) {
  // Three different mistakes in one file: an unknown class, an unknown field, and a number where
  // text belongs. All must be reported by a single check, so it cannot stop at the first.
  scene("Bad", R"({"objects": [
    {"name": "a", "components": [{"class": "NoSuchThing"}]},
    {"name": "b", "components": [{"class": "Label", "fields": {"txt": "x"}}]},
    {"name": "c", "components": [{"class": "Label", "fields": {"text": 12}}]}]})");
  scene("Good", R"({"objects": [{"name": "go", "components": [{"class": "Button", "fields": {"calls": [
     {"target": null, "component": "news", "operation": "newss"}]}}]}]})");
  Result r = run(withScenes({"--check"}));
  EXPECT_NE(r.code, 0);
  const std::string file = (dir / "scenes" / "Bad.json").string();
  EXPECT_THAT(r.err, HasSubstr("[error] " + file + ": object 'a': field 'components[0].class'"));
  EXPECT_THAT(r.err, HasSubstr("[error] " + file + ": object 'b': field 'components[0].fields.txt'"));
  EXPECT_THAT(r.err, HasSubstr("[error] " + file + ": object 'c': field 'components[0].fields.text'"));
  // Good.json is still checked after the errors in Bad.json, and its null target is only a
  // warning.
  EXPECT_THAT(r.err, HasSubstr("[warning] " + (dir / "scenes" / "Good.json").string() +
                               ": object 'go': field 'components[0].fields.calls[0].target'"));

  // With the bad file gone only the warning is left, which shows that warnings alone do not make
  // --check fail.
  fs::remove(dir / "scenes" / "Bad.json");
  Result clean = run(withScenes({"--check"}));
  EXPECT_EQ(clean.code, 0) << clean.err;
  EXPECT_THAT(clean.err, HasSubstr("[warning]"));
}

TEST_F(PlayerTest, SceneThatFailsToLoadExitsOneWithItsErrors) {
  scene("Bad", R"({"objects": [{"name": "a", "components": [{"class": "NoSuchThing"}]}]})");
  Result bad = run(withScenes({"--scene", "Bad", "--store", ":memory:"}));
  EXPECT_EQ(bad.code, 1);
  EXPECT_THAT(bad.err, HasSubstr("unknown component class 'NoSuchThing'"));
  // This run names its own folder instead of using withScenes, which would create scenes/ and pass
  // that.
  Result noDir = run({"--scenes", (dir / "nowhere").string(), "--check"});
  EXPECT_EQ(noDir.code, 1);
  EXPECT_THAT(noDir.err, HasSubstr("nowhere' not found"));
  // Joined to the folder as a path, this name would lead to the existing Bad.json and its class
  // error. The expected message shows that it is looked up as a scene name and refused.
  Result missing = run(withScenes({"--scene", "../scenes/Bad", "--store", ":memory:"}));
  EXPECT_EQ(missing.code, 1);
  EXPECT_THAT(missing.err, HasSubstr("no scene named '../scenes/Bad'"));
}

// A scene file far beyond any scene's size is not read, and the error names it.
TEST_F(PlayerTest, ASceneFileBeyondTheBoundIsNotRead) {
  // 17 << 20 is 17825792 spaces, past the bound of 16777216. Trailing spaces leave the JSON valid,
  // so the size is the only reason to refuse it.
  scene("Big", R"({"objects": []})" + std::string(17 << 20, ' '));
  Result r = run(withScenes({"--scene", "Big", "--frames", "1", "--store", ":memory:"}));
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr("[error] scene file " + (dir / "scenes" / "Big.json").string() +
                               ": cannot be read (larger than 16777216 bytes)"));
}

TEST_F(PlayerTest, UnreadableStoreExitsOneNamingTheFileAndIsLeftAlone) {
  scene("Empty", R"({"objects": []})");
  const fs::path store = dir / "junk.db";
  // Bytes that are no SQLite database, kept in a variable so that the file can be compared with
  // them after the run.
  const std::string junk(4096, 'x');
  std::ofstream(store, std::ios::binary) << junk;
  Result r = run(withScenes({"--scene", "Empty", "--frames", "1", "--store", store.string()}));
  EXPECT_EQ(r.code, 1);
  EXPECT_THAT(r.err, HasSubstr(store.string()));
  // Refusing the store must not alter it: the same 4096 bytes have to be there afterwards.
  EXPECT_EQ(readFile(store), junk);
}

// A store path that can hold no store: the error names the option and says what is wrong.
TEST_F(PlayerTest, AStorePathThatCanHoldNoStoreIsAnErrorOfTheOption) {
  scene("Empty", R"({"objects": []})");
  // The link's target lies in a folder that does not exist; a symbolic link can be created all the
  // same.
  fs::create_symlink(dir / "gone" / "save.db", dir / "dangling.db");
  const struct {
    std::string store, says;
  } cases[] = {
      {(dir / "newdir").string() + "/", "--store: " + (dir / "newdir").string() + "/: names a directory, not a file"},
      {(dir / "dangling.db").string(),
       "--store: " + (dir / "dangling.db").string() + ": a symbolic link to " + (dir / "gone" / "save.db").string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.store);
    Result r = run(withScenes({"--scene", "Empty", "--frames", "1", "--store", c.store}));
    EXPECT_EQ(r.code, 1);
    EXPECT_THAT(r.err, HasSubstr("[error] " + c.says));
  }
  // The refusal has to come before anything is created at the path.
  EXPECT_FALSE(fs::exists(dir / "newdir"));
}

TEST_F(PlayerTest, FreshStoreMovesAnUnreadableStoreAsideAndSaysWhyAndWhere) {
  scene("Empty", R"({"objects": []})");
  const fs::path store = dir / "junk.db";
  const std::string junk(4096, 'x');
  std::ofstream(store, std::ios::binary) << junk;
  Result r = run(withScenes({"--scene", "Empty", "--frames", "1", "--store", store.string(), "--fresh-store"}));
  // The same junk that ends a run with 1 in the test above is no failure here: the option makes it
  // a warning and the run goes on.
  EXPECT_EQ(r.code, 0);
  EXPECT_THAT(r.err, HasSubstr("[warning] " + store.string() + ": not a saved game: not an SQLite database;" +
                               " moved it to " + store.string() + ".bak-1"));
  // The old file is renamed, not deleted, so its bytes must be found unchanged under the new name.
  EXPECT_EQ(readFile(store.string() + ".bak-1"), junk);
}

// Exit code 2 is for a command line that is refused, 1 for a run or check that fails. Other tests
// pass --frames with a number, so in the last case it is the leading -- that makes it an error.
TEST_F(PlayerTest, BadOptionsExitTwoWithAMessage) {
  const std::vector<std::vector<std::string>> cases = {
      {"--nope"},        {"--frames"},          {"--frames", "ten"},     {"--frames", "-1"}, {"--dt", "0"},
      {"--dt", "nan"},   {"--dt", "1e9"},       {"--seed", "-3"},        {"--press", "go"},  {"--press", "go@0"},
      {"--press", "@3"}, {"--press", "go@x"},   {"--check=1"},           {"--scene", ""},    {"stray"},
      {"--dt", "1e-6"},  {"--press", "go@601"}, {"--", "--frames", "3"},
  };
  for (const auto& args : cases) {
    Result r = run(args);
    std::string shown;
    for (const auto& a : args) shown += a + " ";
    EXPECT_EQ(r.code, 2) << shown;
    EXPECT_THAT(r.err, HasSubstr("marbles: ")) << shown;
    EXPECT_THAT(r.err, HasSubstr("run 'marbles --help' for the options")) << shown;
    // Complaints go to stderr alone, so stdout stays empty for whoever reads the output.
    EXPECT_EQ(r.out, "") << shown;
  }
  Result help = run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_THAT(help.out, HasSubstr("--dump-store"));
  Result version = run({"--version"});
  EXPECT_EQ(version.code, 0);
  // The pattern has to match the whole output, and it leaves the numbers open so that a new
  // version does not break the test.
  EXPECT_THAT(version.out, ::testing::MatchesRegex("marbles [0-9]+\\.[0-9]+\\.[0-9]+\n"));
}

// The Menu's ads network logs its steps as [info] lines; --quiet keeps only what went wrong.
TEST_F(PlayerTest, QuietLeavesOnlyWarningsAndErrors) {
  // Without --scenes or --scene the player starts its default scene. The press of ghost is there
  // to fail, so that a quiet run has errors to keep.
  const std::vector<std::string> args = {"--frames", "30", "--store", ":memory:", "--press", "ghost@2"};
  const Result loud = run(args);
  EXPECT_EQ(loud.code, 1);
  EXPECT_THAT(loud.err, HasSubstr("[info] AdManager.Initialize"));
  for (const char* quiet : {"-q", "--quiet"}) {
    std::vector<std::string> a = args;
    a.push_back(quiet);
    const Result r = run(a);
    EXPECT_EQ(r.code, 1) << quiet;
    // The comparison is exact: any further line on stderr, of whatever level, fails it.
    EXPECT_EQ(r.err, "[error] press: no active object named 'ghost'\n[error] press ghost@2 found no active control\n")
        << quiet;
    // Quiet affects the log only; what the run prints to stdout must be the same as in the loud
    // run.
    EXPECT_EQ(r.out, loud.out) << quiet;
  }
}

TEST_F(PlayerTest, DefaultSceneCatalogueRunsAndChecksClean) {
  Result r = run({"--frames", "30", "--store", ":memory:"});
  EXPECT_EQ(r.code, 0) << r.err;
  // Warnings may appear here; only errors are ruled out.
  EXPECT_THAT(r.err, Not(HasSubstr("[error]")));
  Result check = run({"--check"});
  EXPECT_EQ(check.code, 0) << check.err;
}

// A display named in the environment with nothing behind it (an ssh session's, a container's):
// SDL falls back to a driver that shows nothing, and a window run there would wait on a menu
// nobody sees. The run plays headless instead and says why, once.
TEST_F(PlayerTest, AStaleDisplayPlaysHeadlessAndSaysWhy) {
  // A server on display n listens at the socket Xn in this folder, so the first number without one
  // has nobody behind it: with X90 and X91 present, n becomes 92.
  int n = 90;
  while (fs::exists("/tmp/.X11-unix/X" + std::to_string(n))) ++n;
  const std::string display = "DISPLAY=:" + std::to_string(n);
  // A Wayland display name is looked up in this directory, and the test's own holds no such
  // socket.
  const std::string runtimeDir = "XDG_RUNTIME_DIR=" + dir.path().string();
  // SDL's video start-up talks to D-Bus, whose library keeps a buffer the leak checker of a
  // sanitizer build reports (read only there).
  std::ofstream(dir / "lsan.supp") << "leak:libdbus-1.so\n";
  const std::string suppressions = "LSAN_OPTIONS=suppressions=" + (dir / "lsan.supp").string();
  // spawnPlayer drops the inherited DISPLAY and WAYLAND_DISPLAY but passes these lists through
  // unfiltered, so the first has X11 alone. The trace below tells the two apart by their length.
  const std::vector<std::vector<std::string>> envs = {
      {display, suppressions}, {display, "WAYLAND_DISPLAY=marbles-no-such-display", runtimeDir, suppressions}};
  for (const std::vector<std::string>& env : envs) {
    SCOPED_TRACE(env.size() == 2 ? "X11 only" : "X11 and Wayland");
    // No --frames is given, so the run ends by itself when the tournament does. One that waits
    // instead is killed after 60 seconds and returns 128 + 9 = 137, which fails the check below
    // rather than hanging the suite.
    const Result r = run({"--seed", "9"}, env, 60);
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_THAT(r.out, HasSubstr("tournament complete"));
    // The middle of the pattern leaves the wording of the reason open but keeps it on one line.
    EXPECT_THAT(r.err,
                ::testing::ContainsRegex("\\[warning\\] no window on " + display + "[^\n]*; running headless\n"));
    EXPECT_THAT(r.err, Not(HasSubstr("[info] window ")));
  }
}

}  // namespace
