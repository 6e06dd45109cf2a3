#pragma once

// Ctrl-C (SIGINT) and SIGTERM during a long run, as something to poll: while a StopSignals
// lives, either signal marks the run stopped and makes its file descriptor readable, so a
// loop waiting in poll() wakes at once and ends its work cleanly instead of dying mid-way.

#include <csignal>

namespace player {

class StopSignals {
 public:
  StopSignals();   // takes over both signals, but for one ignored when the program started
  ~StopSignals();  // gives them back as they were
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int fd() const;        // readable once a signal came
  int signal() const;    // the signal that came, 0 while none did
  int exitCode() const;  // 128 + that signal, as a shell reports a run it ended
};

}  // namespace player
