#pragma once

// How far a long run of counted work is (races of an odds run, a track's check), on stderr.
// On a terminal one line redrawn in place: done of total, the rate, the time left and the
// workers. Elsewhere (CI, pipes, files) a log line at most every ten seconds. Either way a
// summary at the end. stdout is never touched.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class ProgressStyle {
  Off,       // --quiet: nothing
  Lines,     // not a terminal: "[info] ..." lines, far apart
  Terminal,  // one line redrawn in place
};

// Terminal when the file descriptor is a terminal (and not dumb), Lines otherwise, Off when quiet.
ProgressStyle progressStyleFor(int fd, bool quiet);

class ProgressLine {
 public:
  using Write = std::function<void(std::string_view)>;  // bytes as they are, to stderr
  using Clock = std::function<double()>;                // seconds, never going back

  static constexpr double kTerminalEvery = 0.2;  // redraws; a faster one only flickers
  static constexpr double kLinesEvery = 10;      // a log a person reads later

  struct Setup {
    std::string what;  // the run's name, first on the line: "odds"
    std::string unit;  // what is counted: "races"
    std::uint64_t total = 0;
    unsigned workers = 1;
    ProgressStyle style = ProgressStyle::Lines;
    // The terminal's width: a drawn line is cut to fit, as one that wraps cannot be redrawn in
    // place. 0: stderr's, asked once.
    std::size_t columns = 0;
  };
  // Writes to stderr on the steady clock unless told otherwise. A terminal sees the line at once.
  explicit ProgressLine(Setup setup, Write write = {}, Clock clock = {});
  ~ProgressLine();  // a line still drawn is cleared
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // done of total are done now; shown when its time has come.
  void advance(std::uint64_t done);
  // A line of other output (a worker's error): the drawn line steps aside and comes back under it.
  void interject(std::string_view line);
  // The summary: "[info] WHAT: N UNIT in S s, R UNIT/s, J workers", or how far it got when
  // interrupted. Nothing is drawn after it.
  void finish(bool interrupted);
  // Clears the drawn line and writes nothing else: the run failed and says why itself.
  void abandon();

  // The text of the progress line at this moment (without any terminal control).
  std::string text() const;

 private:
  void draw();
  void clear();

  Setup setup_;
  Write write_;
  Clock clock_;
  double start_ = 0, lastShown_ = 0;
  std::uint64_t done_ = 0;
  bool drawn_ = false, finished_ = false;
};

// "42 s", "9 min 04 s", "2 h 05 min": a duration for people.
std::string durationText(double seconds);

}  // namespace engine
