#pragma once

// Runs the built `marbles` player as a child process: start it with the caller's file
// actions (where its output goes), wait for it, and read how it ended; or all of that at once,
// its output caught in files; or as a test fixture, PlayerRun, in a directory of its own.

#include <fcntl.h>
#include <signal.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/temp_dir.h"

extern char** environ;

// In a cross build the player runs under the emulator (qemu-user without binfmt_misc), and a
// program it starts itself does not: the runs that start copies of themselves skip there.
#ifdef MARBLES_PLAYER_LAUNCHER
#define MARBLES_SKIP_UNDER_EMULATOR(why) \
  GTEST_SKIP() << "the player runs under " MARBLES_PLAYER_LAUNCHER ", the programs it starts do not: " why
#else
#define MARBLES_SKIP_UNDER_EMULATOR(why) static_cast<void>(0)
#endif

// A check of content by hundreds of races, not of memory: under a sanitizer it would take minutes
// and find nothing the other runs of the same code do not.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MARBLES_SKIP_UNDER_SANITIZER(why) GTEST_SKIP() << "a sanitizer build: " why
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MARBLES_SKIP_UNDER_SANITIZER(why) GTEST_SKIP() << "a sanitizer build: " why
#endif
#endif
#ifndef MARBLES_SKIP_UNDER_SANITIZER
#define MARBLES_SKIP_UNDER_SANITIZER(why) static_cast<void>(0)
#endif

namespace playertest {

inline const std::string kPlayer = MARBLES_PLAYER;

struct Result {
  int code = -1;  // the exit code, or 128 + the signal that ended the run
  std::string out, err;
};

// The command that starts a player program: in a cross build, the emulator runs it (a child
// of an emulated test is started by the host, which cannot run the program itself).
inline std::vector<std::string> playerCommand(const std::string& program = kPlayer) {
#ifdef MARBLES_PLAYER_LAUNCHER
  return {MARBLES_PLAYER_LAUNCHER, program};
#else
  return {program};
#endif
}

// Starts the player (or program, a copy of it) with args after its own name; the child's pid,
// or 0 (and a test failure) when it cannot be started. extraEnv (NAME=VALUE) comes before the
// inherited environment, so its values win over the same names there. attributes, when given,
// say more of how it starts (its process group, say).
inline pid_t spawnPlayer(std::vector<std::string> args, const posix_spawn_file_actions_t& actions,
                         const std::string& program = kPlayer, std::vector<std::string> extraEnv = {},
                         const posix_spawnattr_t* attributes = nullptr) {
  const std::vector<std::string> command = playerCommand(program);
  args.insert(args.begin(), command.begin(), command.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> env;
  for (std::string& e : extraEnv) env.push_back(e.data());
  // Headless, as on a machine without a display: with one, a run would open a window.
  for (char** e = environ; *e; ++e) {
    const std::string_view var(*e);
    if (!var.starts_with("DISPLAY=") && !var.starts_with("WAYLAND_DISPLAY=")) env.push_back(*e);
  }
  env.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, attributes, argv.data(), env.data()) != 0) {
    ADD_FAILURE() << "cannot start " << program;
    return 0;
  }
  return pid;
}

// Waits for the child to end: its exit code, or 128 + the signal that ended it.
inline int waitForExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Waits for the child to end within seconds, else kills it: its exit code, or 128 + the signal
// that ended it (SIGKILL when it ran out of time).
inline int waitForExitWithin(pid_t pid, double seconds) {
  for (double waited = 0; waited < seconds; waited += 0.05) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    usleep(50000);
  }
  kill(pid, SIGKILL);
  return waitForExit(pid);
}

// The whole of a file: "" when there is none.
inline std::string readFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the player (or program) with args, its stdout and stderr written to files in dir, and
// waits for it: how it ended and what it wrote.
// With seconds above 0, a run still going after that long is killed.
inline Result runPlayer(const std::filesystem::path& dir, std::vector<std::string> args,
                        const std::string& program = kPlayer, std::vector<std::string> extraEnv = {},
                        double seconds = 0) {
  const std::string outPath = (dir / "stdout").string(), errPath = (dir / "stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const pid_t pid = spawnPlayer(std::move(args), actions, program, std::move(extraEnv));
  posix_spawn_file_actions_destroy(&actions);
  Result r;
  if (pid == 0) return r;
  r.code = seconds > 0 ? waitForExitWithin(pid, seconds) : waitForExit(pid);
  r.out = readFile(outPath);
  r.err = readFile(errPath);
  return r;
}

// A test that starts the player: a directory of its own, removed after the test, where every
// run's output is caught and the scenes the test writes wait in scenes/. Base is the test's own
// fixture (the render tests', say).
template <class Base = ::testing::Test>
class PlayerRunOn : public Base {
 protected:
  explicit PlayerRunOn(const std::string& prefix = "marbles-player") : dir(prefix) {}

  // Writes scenes/NAME.json, for runs given withScenes.
  void scene(const std::string& name, const std::string& json) const {
    std::filesystem::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / (name + ".json")) << json;
  }
  // args after "--scenes" and the folder scene() writes into.
  std::vector<std::string> withScenes(std::vector<std::string> args) const {
    std::filesystem::create_directories(dir / "scenes");
    args.insert(args.begin(), {"--scenes", (dir / "scenes").string()});
    return args;
  }
  // Runs the player (or program) with args, as runPlayer does in this test's directory.
  Result run(std::vector<std::string> args, std::vector<std::string> extraEnv = {}, double seconds = 0,
             const std::string& program = kPlayer) const {
    return runPlayer(dir.path(), std::move(args), program, std::move(extraEnv), seconds);
  }

  testsupport::TempDir dir;
};
using PlayerRun = PlayerRunOn<>;

}  // namespace playertest
