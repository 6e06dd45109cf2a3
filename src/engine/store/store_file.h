#pragma once

// File-level work of the store, before and around SQLite: what is at the path, moving an
// unusable file aside, owner-only creation.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/store.h"

namespace engine::storefile {

// Our files carry this application id in the SQLite header (bytes 68..71): "MRBL".
inline constexpr std::uint32_t kApplicationId = 0x4D52424C;
inline constexpr int kSchemaVersion = 1;

// The file is there but is no usable saved game (foreign, corrupt, truncated): the only kind
// of failure that a fresh start may move aside. Other StoreErrors (in use, permissions) never are.
class UnusableFile : public StoreError {
 public:
  using StoreError::StoreError;
};

enum class State {
  Missing,  // nothing at the path: create it
  Empty,    // a zero-byte file with no log beside it: nothing to lose, initialise it
  Ours,     // an SQLite file with our application id: SQLite checks the rest
};

// Reads only the first 100 bytes; never opens the file for writing.
State inspect(const std::filesystem::path& path);

// "PATH: what" for messages.
std::string describe(const std::filesystem::path& path, const std::string& what);

// The -wal, -shm and -journal files SQLite keeps beside a database.
std::filesystem::path sidecar(const std::filesystem::path& path, const char* suffix);

struct MovedAside {
  std::filesystem::path backup;  // PATH.bak-N
  bool database = false;         // path itself was there and moved to backup
  std::vector<std::pair<std::filesystem::path, std::filesystem::path>> sideFiles;  // from, to
  // What really moved: "it to PATH.bak-N" (and its side files, "(and PATH-wal to
  // PATH.bak-N-wal)"), or "PATH-wal to PATH.bak-N-wal" when only side files were there.
  std::string text() const;
};

// Moves path and its side files to PATH.bak-N (the first N with none of them taken); the side
// files go first, so an interrupted move never leaves a log beside a database it belongs not to.
MovedAside moveAside(const std::filesystem::path& path);

// Creates the missing parent directories (0700) and an empty file (0600).
void createOwnerOnly(const std::filesystem::path& path);

}  // namespace engine::storefile
