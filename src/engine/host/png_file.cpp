/*
 * Encodes raw pixels as PNG into memory, then puts the result on disk with plain POSIX calls.
 * writePngFile checks its arguments, has the encoder pass its output to append, which gathers it
 * in one vector, and gives that vector to writeAll. The file is opened only after encoding has
 * succeeded, so a refused picture leaves an older file as it was. A failed write does not, since
 * opening has already truncated it.
 */
#include "engine/host/png_file.h"

#include <fcntl.h>
#include <stb_image_write.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace engine {

namespace {

void append(void* context, void* data, int size) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + size);
}

// Every byte written and the file closed, or errno's reason.
bool writeAll(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes, std::string& why) {
  const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    why = std::strerror(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A signal came before any byte was taken: try the same range again.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "nothing written";
      ::close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::close(fd) != 0) {  // a network or full file system may report the failed write only here
    why = std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool writePngFile(const std::filesystem::path& file, int width, int height, int channels, const std::uint8_t* pixels,
                  std::string& error) {
  if (width <= 0 || height <= 0 || channels < 1 || channels > 4 || !pixels) {
    error = "no picture to write to " + file.string();
    return false;
  }
  // For example, 32768 x 16384 at 4 channels is exactly 2^31 bytes and is refused.
  constexpr std::int64_t kMostBytes = std::int64_t{1} << 31;  // the encoder counts in int
  if (std::int64_t{width} * channels * height >= kMostBytes) {
    error = "too large a picture for " + file.string();
    return false;
  }
  std::vector<std::uint8_t> png;
  if (!stbi_write_png_to_func(append, &png, width, height, channels, pixels, width * channels)) {
    error = "cannot encode the picture for " + file.string();
    return false;
  }
  std::string why;
  if (!writeAll(file, png, why)) {
    error = "cannot write " + file.string() + " (" + why + ")";
    return false;
  }
  return true;
}

}  // namespace engine
