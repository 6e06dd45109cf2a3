#pragma once

// The saved state: served from an in-memory map, persisted in SQLite. Every write of a frame
// commits in one transaction at the end of that frame (commitFrame(), written on the store's
// own thread), so a kill at any moment leaves the file as it was after some whole frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.h"
#include "platform/save_store.h"

namespace engine {

// The file cannot be used: unreadable, corrupt, or not a saved game of ours. Names the file.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Store final : public platform::SaveStore {
 public:
  // path ":memory:" keeps nothing. A missing file is created (0600, missing directories 0700).
  // A file that is no saved game of ours, or is corrupt, throws StoreError and is left as it
  // is, unless fresh: then it is moved aside to PATH.bak-N (its -wal/-shm with it; see
  // backupPath()) and a new one started. A file in use by another process always throws.
  static std::unique_ptr<Store> open(const std::string& path, bool fresh = false);
  // $XDG_DATA_HOME/marbles/save.db (an absolute XDG_DATA_HOME), else
  // $HOME/.local/share/marbles/save.db; StoreError when neither is set.
  static std::filesystem::path defaultPath();

  // Writes not yet committed are dropped, as a kill would drop them; those committed and not
  // yet written are written first (one try).
  ~Store() override;

  // Reads and writes come from one thread, the main thread.
  std::int32_t GetInt(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteAll() override;
  // Grows with every change of what the store holds, so a reader that saw a value can tell
  // without a lookup that it still holds.
  std::uint64_t version() const { return version_; }

  // The writes since the last commit, in one transaction, written when this returns; nothing
  // when there were none. Waits for the store's writer (and a checkpoint of the log under
  // way). Throws StoreError when the file cannot be written; memory keeps the values and the
  // next commit carries them again.
  void commit();

  // A line for the log.
  struct Notice {
    platform::LogLevel level;
    std::string text;
  };
  // Saves that keep failing (a full disk) are reported this often at most, in seconds of the
  // clock given to commitFrame().
  static constexpr double kFailureReportSeconds = 5;
  // The runtime's end of frame, at realSeconds of real time: hands the frame's writes to the
  // store's writer, which writes them after the frame, and returns at once, never throwing;
  // while saves fail it waits for the frame's try to end. Frames handed over while a write
  // runs (a busy disk, a checkpoint of the log under way) go together in the next one
  // transaction, the file still moving one whole frame at a time. Says what to log of the
  // tries that ended since the last call: the first failed save, then at most one line per
  // kFailureReportSeconds while saving keeps failing (with the count of failed saves since the
  // last line), and one line when a save works again; nothing otherwise.
  std::optional<Notice> commitFrame(double realSeconds);
  // Frame commits wait for their frame's write to end, as commit() does: each frame's try is
  // then reported by that frame's call. Off by default.
  void waitForFrameWrites(bool on);

  const std::string& path() const;
  // Where open(..., fresh=true) moved an unusable file (a lone log: where the log went); empty
  // when it moved nothing.
  const std::filesystem::path& backupPath() const;
  // The warning to log about that move (the file, why it was unusable, where it went); empty
  // when nothing was moved.
  std::string backupNotice() const;

  // Every stored key, sorted by key, then type: (key, "int" | "string", value as text).
  struct Entry {
    std::string key, type, value;
  };
  std::vector<Entry> entries() const;

  struct Impl;

 private:
  explicit Store(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
  std::uint64_t version_ = 0;
};

}  // namespace engine
