/*
 * Shows how far a counted run is, as a line redrawn on a terminal or as log lines spaced in time.
 * Callers report totals through advance, which stores the count and shows it only when enough time
 * has passed since the last showing. drawn_ tells whether a line is on the screen, so that clear,
 * interject and the destructor erase only what is there. finish and abandon both set finished_,
 * after which advance shows nothing.
 */
#include "engine/host/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

constexpr std::string_view kClearLine = "\r\x1b[K";  // to the line's start, then erase it

// A write may take only part of the bytes, so the loop drops what was taken and goes on with the
// rest.
void writeStderr(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(2, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // nowhere to write: progress is not worth failing for
    bytes.remove_prefix(std::size_t(n));
  }
}

double steadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::string fixed(double v, int decimals) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  return buf;
}

std::size_t stderrColumns() {
  winsize size{};
  return ioctl(2, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 ? size.ws_col : 80;
}

}  // namespace

ProgressStyle progressStyleFor(int fd, bool quiet) {
  if (quiet) return ProgressStyle::Off;
  const char* term = std::getenv("TERM");
  const bool dumb = term && std::strcmp(term, "dumb") == 0;  // no cursor control
  return isatty(fd) && !dumb ? ProgressStyle::Terminal : ProgressStyle::Lines;
}

std::string durationText(double seconds) {
  // Clamped so that llround stays in range, and rounded before the unit is chosen: 59.6 becomes 60
  // and reads "1 min 00 s", not "60 s".
  const auto s = static_cast<long long>(std::llround(std::max(0.0, std::min(seconds, 1e9))));
  char buf[64];
  if (s < 60)
    std::snprintf(buf, sizeof buf, "%lld s", s);
  else if (s < 3600)
    std::snprintf(buf, sizeof buf, "%lld min %02lld s", s / 60, s % 60);
  else
    std::snprintf(buf, sizeof buf, "%lld h %02lld min", s / 3600, s / 60 % 60);
  return buf;
}

ProgressLine::ProgressLine(Setup setup, Write write, Clock clock)
    : setup_(std::move(setup)),
      write_(write ? std::move(write) : Write(writeStderr)),
      clock_(clock ? std::move(clock) : Clock(steadySeconds)) {
  // Counting from the start means the first log line in Lines style comes only after a full
  // kLinesEvery.
  start_ = lastShown_ = clock_();
  if (setup_.style != ProgressStyle::Terminal) return;
  if (setup_.columns == 0) setup_.columns = stderrColumns();
  draw();
}

ProgressLine::~ProgressLine() { clear(); }

std::string ProgressLine::text() const {
  const double elapsed = clock_() - start_;
  std::string out = setup_.what + ": " + std::to_string(done_) + "/" + std::to_string(setup_.total) + " " + setup_.unit;
  if (setup_.total > 0)
    out += " (" + std::to_string(static_cast<int>(100 * double(done_) / double(setup_.total))) + "%)";
  // No rate without progress or elapsed time, which also keeps the divisions from zero. 50 of 200
  // after 10 s gives a rate of 5.0 and 30 s left. The min keeps the unsigned subtraction from
  // wrapping when done_ passes the total.
  if (done_ > 0 && elapsed > 0) {
    const double rate = double(done_) / elapsed;
    out += ", " + fixed(rate, rate < 10 ? 1 : 0) + " " + setup_.unit + "/s, " +
           durationText(double(setup_.total - std::min(done_, setup_.total)) / rate) + " left";
  }
  return out + ", " + std::to_string(setup_.workers) + (setup_.workers == 1 ? " worker" : " workers");
}

void ProgressLine::draw() {
  std::string line = text();
  // At 80 columns a line of 80 bytes or more is cut to 79. The constructor has replaced a width of
  // 0 by then, so the subtraction cannot wrap.
  if (line.size() >= setup_.columns) line.resize(setup_.columns - 1);  // the cursor keeps the last column
  write_(std::string(kClearLine) + line);
  drawn_ = true;
}

void ProgressLine::clear() {
  if (!drawn_) return;
  write_(kClearLine);
  drawn_ = false;
}

void ProgressLine::advance(std::uint64_t done) {
  // Stored before the early returns, so finish reports the latest count even if it was never
  // shown.
  done_ = done;
  if (finished_ || setup_.style == ProgressStyle::Off) return;
  const double now = clock_();
  const bool terminal = setup_.style == ProgressStyle::Terminal;
  if (now - lastShown_ < (terminal ? kTerminalEvery : kLinesEvery)) return;
  lastShown_ = now;
  if (terminal)
    draw();
  else
    write_("[info] " + text() + "\n");
}

void ProgressLine::interject(std::string_view line) {
  // Read before clear, which resets drawn_.
  const bool redraw = drawn_;
  clear();
  std::string out(line);
  if (out.empty() || out.back() != '\n') out += '\n';
  write_(out);
  if (redraw) draw();
}

void ProgressLine::finish(bool interrupted) {
  if (finished_) return;
  clear();
  finished_ = true;
  if (setup_.style == ProgressStyle::Off) return;
  const double elapsed = clock_() - start_;
  const std::string rate = elapsed > 0 ? fixed(double(done_) / elapsed, 1) : "-";
  std::string out = "[info] " + setup_.what + ": ";
  if (interrupted) out += "interrupted after ";
  out += std::to_string(done_) + (interrupted ? " of " + std::to_string(setup_.total) : "") + " " + setup_.unit +
         " in " + fixed(elapsed, 1) + " s, " + rate + " " + setup_.unit + "/s, " + std::to_string(setup_.workers) +
         (setup_.workers == 1 ? " worker" : " workers");
  write_(out + "\n");
}

// With finished_ set, a later finish returns at once and writes no summary.
void ProgressLine::abandon() {
  clear();
  finished_ = true;
}

}  // namespace engine
