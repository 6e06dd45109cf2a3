/*
 * Sorts what lies at a save path before SQLite touches it, and does the renaming and creating
 * around that. inspect() ends in a State to go on with, in an UnusableFile for content that
 * moveAside() may clear away, or in a plain StoreError for a path that must stay as it is. No
 * state is kept between calls: the functions share only the path and the side-file names that
 * sidecar() derives from it.
 */
#include "engine/store/store_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace engine::storefile {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kHeaderSize = 100;
constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with its NUL

// An error, a missing file included, counts as 0, so the one test > 0 asks for a log with bytes in
// it.
std::uintmax_t sizeOr0(const fs::path& p) {
  std::error_code ec;
  auto n = fs::file_size(p, ec);
  return ec ? 0 : n;
}

std::string errnoText(int e) { return std::strerror(e); }

}  // namespace

std::string describe(const fs::path& path, const std::string& what) { return path.string() + ": " + what; }

fs::path sidecar(const fs::path& path, const char* suffix) { return fs::path(path.string() + suffix); }

State inspect(const fs::path& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) {
    if (errno != ENOENT) throw StoreError(describe(path, "cannot be read (" + errnoText(errno) + ")"));
    std::error_code ec;
    // stat() follows links, so a link without its target also ends in ENOENT. It must not pass as
    // Missing: O_EXCL in createOwnerOnly() would refuse the link.
    if (fs::is_symlink(fs::symlink_status(path, ec))) {
      const fs::path target = fs::read_symlink(path, ec);
      throw StoreError(describe(path, "a symbolic link to " + target.string() + ", which does not exist"));
    }
    if (sizeOr0(sidecar(path, "-wal")) > 0)
      throw UnusableFile(describe(path, "missing, but a write-ahead log of some database lies beside it"));
    return State::Missing;
  }
  if (!S_ISREG(st.st_mode)) throw StoreError(describe(path, "not a regular file"));
  if (st.st_size == 0) {
    if (sizeOr0(sidecar(path, "-wal")) > 0)
      throw UnusableFile(describe(path, "empty, but a write-ahead log of some database lies beside it"));
    return State::Empty;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw StoreError(describe(path, "cannot be read (" + errnoText(errno) + ")"));
  std::array<unsigned char, kHeaderSize> h{};
  in.read(reinterpret_cast<char*>(h.data()), h.size());
  const auto got = static_cast<std::size_t>(in.gcount());
  // A 40-byte file that starts with the magic passes here and is reported as truncated below; one
  // with other content is foreign, whatever its length.
  if (got < sizeof kMagic || std::memcmp(h.data(), kMagic, sizeof kMagic) != 0)
    throw UnusableFile(describe(path, "not a saved game: not an SQLite database"));
  if (got < kHeaderSize) throw UnusableFile(describe(path, "corrupt: truncated inside the database header"));
  // The header stores the id big-endian: bytes 4D 52 42 4C give 0x4D52424C. Each byte is widened
  // first, since shifting a plain int by 24 could reach its sign bit.
  const std::uint32_t appId = (std::uint32_t{h[68]} << 24) | (std::uint32_t{h[69]} << 16) |
                              (std::uint32_t{h[70]} << 8) | std::uint32_t{h[71]};
  if (appId != kApplicationId) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(appId));
    throw UnusableFile(describe(path, std::string("not a saved game: an SQLite database of another program "
                                                  "(application id ") +
                                          hex + ")"));
  }
  return State::Ours;
}

MovedAside moveAside(const fs::path& path) {
  static constexpr const char* kSuffixes[] = {"-wal", "-shm", "-journal"};
  for (int n = 1;; ++n) {
    MovedAside moved;
    moved.backup = path.string() + ".bak-" + std::to_string(n);
    // rename() silently replaces an existing file, so one taken name rules out the whole number:
    // with only PATH.bak-1-wal there, n goes on to 2. symlink_status() makes a dangling link count
    // as taken too.
    bool taken = fs::exists(fs::symlink_status(moved.backup));
    for (const char* s : kSuffixes) taken = taken || fs::exists(fs::symlink_status(sidecar(moved.backup, s)));
    if (taken) continue;
    try {
      for (const char* s : kSuffixes)
        if (fs::exists(fs::symlink_status(sidecar(path, s)))) {
          fs::rename(sidecar(path, s), sidecar(moved.backup, s));
          // Recorded only after the rename succeeded, so text() names nothing that stayed.
          moved.sideFiles.emplace_back(sidecar(path, s), sidecar(moved.backup, s));
        }
      if (fs::exists(fs::symlink_status(path))) {
        fs::rename(path, moved.backup);
        moved.database = true;
      }
    } catch (const fs::filesystem_error& e) {
      throw StoreError(describe(
          path, std::string("cannot be moved aside to ") + moved.backup.string() + " (" + e.code().message() + ")"));
    }
    return moved;
  }
}

std::string MovedAside::text() const {
  std::string out;
  if (database) {
    out = "it to " + backup.string();
    for (std::size_t i = 0; i < sideFiles.size(); ++i)
      out += (i == 0 ? " (and " : ", ") + sideFiles[i].first.string() + " to " + sideFiles[i].second.string();
    return sideFiles.empty() ? out : out + ")";
  }
  for (const auto& [from, to] : sideFiles) out += (out.empty() ? "" : ", ") + from.string() + " to " + to.string();
  return out;
}

void createOwnerOnly(const fs::path& path) {
  // Only the directories we make are ours to restrict; existing ones keep their modes.
  fs::path dir;
  for (const fs::path& part : path.parent_path()) {
    dir /= part;
    if (::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST) continue;
    // Some file systems answer another error for a directory that is there (the browser's: "/").
    const int error = errno;
    if (std::error_code ec; fs::is_directory(dir, ec)) continue;
    // is_directory() may have changed errno, which the message reads.
    errno = error;
    throw StoreError(describe(path, "cannot create the directory " + dir.string() + " (" + errnoText(errno) + ")"));
  }
  // O_EXCL fails on anything already at the path, so no existing file is opened here. An empty
  // file left by an interruption after this is State::Empty to the next inspect().
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw StoreError(describe(path, "cannot be created (" + errnoText(errno) + ")"));
  ::close(fd);
}

}  // namespace engine::storefile
