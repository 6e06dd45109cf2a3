#pragma once

// Runs the built `marbles` player as a child process: start it with the caller's file
// actions (where its output goes), wait for it, and read how it ended.

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace playertest {

inline const std::string kPlayer = MARBLES_PLAYER;

struct Result {
  int code = -1;  // the exit code, or 128 + the signal that ended the run
  std::string out, err;
};

// Starts the player with args after its own name; the child's pid, or 0 (and a test failure)
// when it cannot be started.
inline pid_t spawnPlayer(std::vector<std::string> args, const posix_spawn_file_actions_t& actions) {
  args.insert(args.begin(), kPlayer);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, kPlayer.c_str(), &actions, nullptr, argv.data(), environ) != 0) {
    ADD_FAILURE() << "cannot start " << kPlayer;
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

}  // namespace playertest
