#pragma once

// The saved state: served from an in-memory map, persisted in SQLite. Every write of a frame
// commits in one transaction at the end of that frame (commit()), so a kill at any moment
// leaves the file as it was after some whole frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/save_store.h"

namespace engine {

// The file cannot be used: unreadable, corrupt, or not a saved game of ours. Names the file.
class StoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Store final : public platform::SaveStore {
 public:
  // path ":memory:" keeps nothing. fresh: an unusable file is moved aside to PATH.bak-N
  // (reported in the log) and a new one started; otherwise it throws StoreError and never
  // touches the file.
  static std::unique_ptr<Store> open(const std::string& path, bool fresh = false);
  static std::filesystem::path defaultPath();  // $XDG_DATA_HOME/marbles/save.db or ~/.local/share/marbles/save.db

  ~Store() override;

  std::int32_t GetInt(std::string_view key) const override;
  void SetInt(std::string_view key, std::int32_t value) override;
  std::string GetString(std::string_view key) const override;
  void SetString(std::string_view key, std::string_view value) override;
  void DeleteAll() override;

  void commit();  // end of frame: writes since the last commit, in one transaction
  const std::string& path() const;

  // Every stored key, sorted: (key, "int" | "string", value as text).
  struct Entry {
    std::string key, type, value;
  };
  std::vector<Entry> entries() const;

  struct Impl;

 private:
  explicit Store(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
