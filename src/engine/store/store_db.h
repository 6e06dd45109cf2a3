#pragma once

// The SQLite side of the store: one connection, held with an exclusive lock for the store's
// life (two players on one file would each serve stale memory and overwrite the other).
//
// Durability: WAL with synchronous=NORMAL. A commit is appended to the log and becomes whole
// the moment its commit frame is written, so a killed process loses nothing it committed (the
// bytes are in the kernel) and never leaves a half frame: recovery ignores an unfinished
// transaction. On power loss NORMAL may drop the last few frames but still lands on a whole
// frame; FULL would add an fsync to every frame, 60 a second, for no gain against a kill.
//
// Checkpoints: SQLite's automatic checkpoint copies the log into the database, with its syncs,
// inside the commit that fills the log: a frame every few hundred would wait 10-30 ms. Here a
// thread of the store's own runs that checkpoint (the same PASSIVE one, on the same
// connection, since the exclusive lock admits no second one) once the log holds
// kCheckpointFrames pages. The connection is shared under one mutex with the store's writer
// (store_writer.h), which waits for a running checkpoint while frames go on and lets a waiting
// one go first (a writer kept busy takes the mutex back the moment it lets it go, and would keep
// the checkpoint out while the log grows). The files and the crash safety are SQLite's.

#include <sqlite3.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine::storefile {

class Db {
 public:
  using OnInt = std::function<void(std::string, std::int32_t)>;
  using OnString = std::function<void(std::string, std::string)>;

  // Opens an existing file (created empty by the caller when isNew), checks it and hands every
  // stored pair, checked for type and range, to onInt/onString. Nothing is written to a file
  // before it passed every check. Throws UnusableFile for a file that is no saved game of ours
  // or is corrupt, StoreError otherwise.
  Db(const std::filesystem::path& path, bool isNew, const OnInt& onInt, const OnString& onString);
  ~Db();
  Db(const Db&) = delete;
  Db& operator=(const Db&) = delete;

  // Holds the connection for one save: waits for a running or waiting checkpoint when `wait`,
  // else takes it only when free (owns_lock() says whether it did). Every call below needs it
  // held.
  std::unique_lock<std::mutex> hold(bool wait);

  // One transaction; on failure it is rolled back and StoreError thrown.
  void begin();
  void clearAll();
  void putInt(std::string_view key, std::int32_t value);
  void putString(std::string_view key, std::string_view value);
  void commitTransaction();
  void rollback() noexcept;

 private:
  [[noreturn]] void fail(const std::string& doing, int rc) const;
  void exec(const char* sql, const std::string& doing);
  sqlite3_stmt* prepare(const char* sql);
  void step(sqlite3_stmt* s, const std::string& doing);
  sqlite3_int64 pragmaInt(const char* sql);
  void check();
  void checkSchema();
  void load(const OnInt& onInt, const OnString& onString);
  static int logGrew(void* self, sqlite3* db, const char* name, int pages);  // after each commit
  void startLog();
  void checkpoints();  // the checkpoint thread
  void stopCheckpoints();

  std::filesystem::path path_;
  sqlite3* db_ = nullptr;
  std::mutex connection_;                       // db_ and its statements, between a save and a checkpoint
  std::atomic<bool> checkpointWaiting_{false};  // for the connection; cleared once it has it
  std::condition_variable checkpointed_;        // with connection_: the waiting checkpoint ran
  std::mutex signal_;                           // the two flags below
  std::condition_variable wake_;
  bool checkpointWanted_ = false;
  bool stopping_ = false;
  std::thread checkpointer_;
  bool opened_ = false;  // failures after opening are failed saves, not unusable files
  sqlite3_stmt* putInt_ = nullptr;
  sqlite3_stmt* putString_ = nullptr;
};

}  // namespace engine::storefile
