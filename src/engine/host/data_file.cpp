/*
 * Reads a whole regular file into a string through POSIX calls, checking its type and size on the
 * open descriptor, so the answers are about the very file that is read. Each failure sets error
 * and returns nullopt.
 */
#include "engine/host/data_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace {

// Closes the descriptor on every way out of readDataFile.
struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::optional<std::string> readDataFile(const std::filesystem::path& file, std::string& error, std::size_t maxBytes) {
  // Non-blocking, so that opening a FIFO returns at once; the type is then read from the open file.
  const Fd in{::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
  if (in.fd < 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  struct stat st {};
  if (::fstat(in.fd, &st) != 0) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? "a directory, not a file" : "not a regular file";
    return std::nullopt;
  }
  const auto tooLarge = [&] {
    error = "larger than " + std::to_string(maxBytes) + " bytes";
    return std::nullopt;
  };
  // Refuses before allocating; a file of exactly maxBytes passes.
  if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) return tooLarge();
  std::string text(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  // Only a read of 0 ends the loop, so a full buffer must grow first: a 10-byte file fills 10,
  // grows to 4106, reads 0 and is cut back to 10.
  for (;;) {
    if (got == text.size()) {
      if (text.size() > maxBytes) return tooLarge();
      text.resize(text.size() + 4096);  // the file may have grown since fstat
    }
    const ssize_t n = ::read(in.fd, text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      return std::nullopt;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  if (got > maxBytes) return tooLarge();
  return text;
}

}  // namespace engine
