#include "interrupt.h"

#include <fcntl.h>
#include <unistd.h>

#include <stdexcept>

namespace player {

namespace {

// What the handler may touch: plain values and a pipe's write end.
volatile std::sig_atomic_t caught = 0;
int wakeRead = -1, wakeWrite = -1;

constexpr int kSignals[] = {SIGINT, SIGTERM};
struct sigaction previous[2];

extern "C" void onStop(int sig) {
  caught = sig;
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = ::write(wakeWrite, &byte, 1);  // non-blocking; one byte is enough
}

}  // namespace

StopSignals::StopSignals() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) throw std::runtime_error("no pipe for the stop signals");
  wakeRead = fds[0];
  wakeWrite = fds[1];
  caught = 0;
  struct sigaction sa {};
  sa.sa_handler = onStop;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a waiting poll() returns
  for (int i = 0; i < 2; ++i) {
    sigaction(kSignals[i], nullptr, &previous[i]);
    // Ignored when we started (a script's background job, nohup): stays ignored, as the
    // starter asked.
    if (previous[i].sa_handler != SIG_IGN) sigaction(kSignals[i], &sa, nullptr);
  }
}

StopSignals::~StopSignals() {
  for (int i = 0; i < 2; ++i) sigaction(kSignals[i], &previous[i], nullptr);
  close(wakeRead);
  close(wakeWrite);
  wakeRead = wakeWrite = -1;
}

int StopSignals::fd() const { return wakeRead; }
int StopSignals::signal() const { return caught; }
int StopSignals::exitCode() const { return 128 + caught; }

}  // namespace player
