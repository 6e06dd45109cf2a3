#pragma once

// SDL's disk audio driver for tests: the mixed samples go to a file instead of a speaker.
// A test sets the driver before the mixer opens and reads the file after it closes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace soundtest {

class DiskAudio {
 public:
  DiskAudio() {
    ::setenv("SDL_AUDIODRIVER", "disk", 1);
    ::setenv("SDL_DISKAUDIOFILE", file().c_str(), 1);
  }
  ~DiskAudio() {
    ::unsetenv("SDL_AUDIODRIVER");
    ::unsetenv("SDL_DISKAUDIOFILE");
  }
  DiskAudio(const DiskAudio&) = delete;
  DiskAudio& operator=(const DiskAudio&) = delete;

  std::string file() const { return (dir_ / "out.raw").string(); }

  // The samples as the mixer opens the device: 16-bit in the machine's byte order, both
  // channels interleaved.
  std::vector<std::int16_t> samples() const {
    std::ifstream in(file(), std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> out(bytes.size() / sizeof(std::int16_t));
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(std::int16_t));
    return out;
  }

 private:
  testsupport::TempDir dir_{"marbles-sound"};
};

inline int peakOf(const std::vector<std::int16_t>& s) {
  int p = 0;
  for (std::int16_t v : s) p = std::max(p, std::abs(int(v)));
  return p;
}

}  // namespace soundtest
