#include "engine/store/store_db.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <system_error>
#include <vector>

#include "engine/store/store_file.h"
#include "platform/host.h"

namespace engine::storefile {

namespace {

// The log's length in pages that calls for a checkpoint: SQLite's own default.
constexpr int kCheckpointFrames = 1000;

// Our tables, exactly as SQLite keeps their definitions in the schema; each text primary key
// has its index, made by SQLite (no SQL of its own).
struct Table {
  const char* name;
  const char* sql;
};
constexpr Table kTables[] = {
    {"ints",
     "CREATE TABLE ints(key TEXT NOT NULL PRIMARY KEY,"
     " value INTEGER NOT NULL CHECK(value BETWEEN -2147483648 AND 2147483647)) STRICT"},
    {"strings", "CREATE TABLE strings(key TEXT NOT NULL PRIMARY KEY, value TEXT NOT NULL) STRICT"},
};

// STRICT tables need 3.37, which has every setting below too.
static_assert(SQLITE_VERSION_NUMBER >= 3037000, "SQLite 3.37 or newer");

// A file is outside input, checked or not: nothing in it may run (triggers, views, functions
// named in its schema) or rewrite its schema. The schema check refuses triggers and views as
// well; these settings keep a file harmless while it is being looked at.
constexpr int kDefensive[][2] = {
    {SQLITE_DBCONFIG_DEFENSIVE, 1},
    {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
    {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},
    {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
};

bool isCorruption(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
         primary == SQLITE_SCHEMA || primary == SQLITE_ERROR || primary == SQLITE_MISMATCH ||
         primary == SQLITE_CONSTRAINT;
}

// Keys and names come from the file: a long one is cut, as any value a message quotes.
std::string inQuotes(std::string_view s) {
  const std::string shown = platform::loggedValue(s);
  std::string out;
  out.reserve(shown.size() + 2);
  out.append(1, '"').append(shown).append(1, '"');
  return out;
}

}  // namespace

Db::Db(const std::filesystem::path& path, bool isNew, const OnInt& onInt, const OnString& onString) : path_(path) {
  const auto wal = sidecar(path, "-wal");
  std::error_code ec;
  const bool hadWal = std::filesystem::exists(wal, ec);
  const int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    const std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(describe(path_, "cannot be opened (" + msg + ")"));
  }
  sqlite3_extended_result_codes(db_, 1);
  // A file we refuse must be left as it is: no checkpoint into it when we close.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  try {
    for (const auto& [op, value] : kDefensive)
      if (sqlite3_db_config(db_, op, value, nullptr) != SQLITE_OK)
        throw StoreError(describe(path_, "cannot be opened safely (this SQLite refuses a defensive setting)"));
    exec("PRAGMA locking_mode=EXCLUSIVE", "setting the lock mode");
    if (sqlite3_db_readonly(db_, "main") == 1) throw StoreError(describe(path_, "cannot be written (read-only)"));
    // Zero pages: a file we began to create and were killed in (its journal rolled back).
    if (isNew || pragmaInt("PRAGMA page_count") == 0) {
      // Created in rollback-journal mode, schema and marker in one transaction: a kill leaves
      // either an empty database (taken as new) or a whole one.
      exec("BEGIN IMMEDIATE", "creating the database");
      for (const Table& t : kTables) exec(t.sql, "creating the database");
      exec(("PRAGMA application_id=" + std::to_string(kApplicationId)).c_str(), "creating the database");
      exec(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), "creating the database");
      exec("COMMIT", "creating the database");
    }
    check();
    load(onInt, onString);
    putInt_ = prepare(
        "INSERT INTO ints(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value");
    putString_ = prepare(
        "INSERT INTO strings(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value=excluded.value");
    // The first write to a file that was not ours until checked.
    sqlite3_stmt* mode = prepare("PRAGMA journal_mode=WAL");
    step(mode, "switching to write-ahead logging");
    const bool wal = sqlite3_column_type(mode, 0) == SQLITE_TEXT &&
                     std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0))) == "wal";
    sqlite3_finalize(mode);
    if (!wal) throw StoreError(describe(path_, "cannot use write-ahead logging"));
    exec("PRAGMA synchronous=NORMAL", "setting the sync mode");
    // Replaces SQLite's automatic checkpoint, which would run inside a frame's commit.
    sqlite3_wal_hook(db_, &Db::logGrew, this);
    opened_ = true;
  } catch (...) {
    sqlite3_finalize(putInt_);
    sqlite3_finalize(putString_);
    sqlite3_close(db_);
    db_ = nullptr;
    // Reading a log-mode file makes an empty log beside it; a refused file keeps its directory as it was.
    if (!hadWal && std::filesystem::file_size(wal, ec) == 0 && !ec) std::filesystem::remove(wal, ec);
    throw;
  }
  try {
    checkpointer_ = std::thread([this] { checkpoints(); });
  } catch (const std::system_error&) {  // no thread to spare: SQLite checkpoints in the commit, as it would
    sqlite3_wal_autocheckpoint(db_, kCheckpointFrames);
  }
}

Db::~Db() {
  stopCheckpoints();
  sqlite3_finalize(putInt_);
  sqlite3_finalize(putString_);
  if (db_) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_close(db_);
  }
}

void Db::fail(const std::string& doing, int rc) const {
  const std::string msg = std::string(sqlite3_errmsg(db_)) + " while " + doing;
  if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
    throw StoreError(describe(path_, "in use by another process (" + msg + ")"));
  if (!opened_) {
    if (isCorruption(rc)) throw UnusableFile(describe(path_, "corrupt (" + msg + ")"));
    throw StoreError(describe(path_, "cannot be used (" + msg + ")"));
  }
  throw StoreError(describe(path_, "could not save (" + msg + ")"));
}

void Db::exec(const char* sql, const std::string& doing) {
  const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) fail(doing, rc);
}

sqlite3_stmt* Db::prepare(const char* sql) {
  sqlite3_stmt* s = nullptr;
  const int rc = sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
  if (rc != SQLITE_OK) fail(std::string("preparing ") + sql, rc);
  return s;
}

void Db::step(sqlite3_stmt* s, const std::string& doing) {
  const int rc = sqlite3_step(s);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return;
  sqlite3_reset(s);
  fail(doing, rc);
}

// The marker, the schema version and the pages, before anything is read into memory.
sqlite3_int64 Db::pragmaInt(const char* sql) {
  sqlite3_stmt* s = prepare(sql);
  const int rc = sqlite3_step(s);
  const sqlite3_int64 v = rc == SQLITE_ROW ? sqlite3_column_int64(s, 0) : 0;
  sqlite3_finalize(s);
  if (rc != SQLITE_ROW) fail(std::string("reading ") + sql, rc);
  return v;
}

void Db::check() {
  if (pragmaInt("PRAGMA application_id") != static_cast<std::int32_t>(kApplicationId))
    throw UnusableFile(describe(path_, "not a saved game: an SQLite database of another program"));
  const auto version = pragmaInt("PRAGMA user_version");
  if (version != kSchemaVersion)
    throw UnusableFile(describe(path_, "saved-game format " + std::to_string(version) + ", this program reads format " +
                                           std::to_string(kSchemaVersion)));
  checkSchema();
  sqlite3_stmt* s = prepare("PRAGMA quick_check");
  const int rc = sqlite3_step(s);
  std::string verdict = rc == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT
                            ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0))
                            : "";
  sqlite3_finalize(s);
  if (rc != SQLITE_ROW) fail("checking the pages", rc);
  if (verdict != "ok") throw UnusableFile(describe(path_, "corrupt (" + verdict + ")"));
}

// Exactly our tables and their indexes: anything more (a trigger that would run on every save,
// a view, a table or index of someone else's) or less, or a table defined otherwise, is no
// saved game of ours.
void Db::checkSchema() {
  struct Entry {
    std::string type, name, table;
    std::optional<std::string> sql;  // none for an index SQLite made itself
    bool operator==(const Entry&) const = default;
  };
  std::vector<Entry> ours;
  for (const Table& t : kTables) {
    ours.push_back({"table", t.name, t.name, t.sql});
    ours.push_back({"index", std::string("sqlite_autoindex_") + t.name + "_1", t.name, std::nullopt});
  }
  auto text = [](sqlite3_stmt* s, int col) -> std::optional<std::string> {
    if (sqlite3_column_type(s, col) != SQLITE_TEXT) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, col)),
                       static_cast<std::size_t>(sqlite3_column_bytes(s, col)));
  };
  auto refuse = [&](const std::string& what) {
    throw UnusableFile(describe(path_, "not a saved game of ours: " + what));
  };
  sqlite3_stmt* s = prepare("SELECT type, name, tbl_name, sql FROM sqlite_master");
  std::vector<Entry> found;
  int rc;
  while ((rc = sqlite3_step(s)) == SQLITE_ROW)
    found.push_back({text(s, 0).value_or(""), text(s, 1).value_or(""), text(s, 2).value_or(""), text(s, 3)});
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) fail("reading the schema", rc);
  for (const Entry& e : found) {
    const auto same = std::find_if(ours.begin(), ours.end(),
                                   [&](const Entry& o) { return o.type == e.type && o.name == e.name; });
    const bool known = e.type == "table" || e.type == "index" || e.type == "view" || e.type == "trigger";
    if (same == ours.end()) refuse("an unexpected " + (known ? e.type : "schema entry") + " " + inQuotes(e.name));
    if (!(*same == e)) refuse("the " + e.type + " " + inQuotes(e.name) + " is defined otherwise");
  }
  for (const Entry& o : ours)
    if (std::find(found.begin(), found.end(), o) == found.end())
      refuse("the " + o.type + " " + inQuotes(o.name) + " is missing");
}

void Db::load(const OnInt& onInt, const OnString& onString) {
  auto text = [](sqlite3_stmt* s, int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(s, col))) : std::string();
  };
  for (const bool ints : {true, false}) {
    sqlite3_stmt* s = prepare(ints ? "SELECT key, value FROM ints" : "SELECT key, value FROM strings");
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      if (sqlite3_column_type(s, 0) != SQLITE_TEXT) {
        sqlite3_finalize(s);
        throw UnusableFile(
            describe(path_, std::string("corrupt: a key of the ") + (ints ? "int" : "string") + " table is not text"));
      }
      std::string key = text(s, 0);
      const int type = sqlite3_column_type(s, 1);
      std::string bad;
      if (ints && type != SQLITE_INTEGER) bad = "is not an integer";
      if (!ints && type != SQLITE_TEXT) bad = "is not text";
      const sqlite3_int64 v = ints && bad.empty() ? sqlite3_column_int64(s, 1) : 0;
      if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
        bad = "lies outside the 32-bit range";
      if (!bad.empty()) {
        sqlite3_finalize(s);
        throw UnusableFile(describe(path_, std::string("corrupt: the ") + (ints ? "int" : "string") + " value of " +
                                               inQuotes(key) + " " + bad));
      }
      if (ints)
        onInt(std::move(key), static_cast<std::int32_t>(v));
      else
        onString(std::move(key), text(s, 1));
    }
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) fail("reading the saved values", rc);
  }
}

// The first write to a fully checkpointed log starts it again from its head, and syncs that.
// Rewriting the marker, unchanged, right after the checkpoint makes that write on the
// checkpoint thread rather than in the next frame's commit; a failure leaves it to that commit.
// (The first save after opening starts the log too; it comes with the first scene's load.)
void Db::startLog() {
  sqlite3_exec(db_, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str(), nullptr, nullptr, nullptr);
}

int Db::logGrew(void* self, sqlite3*, const char*, int pages) {
  if (pages >= kCheckpointFrames) {
    Db& d = *static_cast<Db*>(self);
    std::lock_guard lock(d.signal_);
    d.checkpointWanted_ = true;
    d.wake_.notify_one();
  }
  return SQLITE_OK;
}

void Db::checkpoints() {
  std::unique_lock lock(signal_);
  for (;;) {
    wake_.wait(lock, [this] { return checkpointWanted_ || stopping_; });
    if (stopping_) return;
    checkpointWanted_ = false;
    lock.unlock();
    checkpointWaiting_ = true;
    {
      std::lock_guard connection(connection_);
      checkpointWaiting_ = false;
      // A failed checkpoint leaves the log as it was; the next commit past the mark asks again.
      int logged = 0, copied = 0;
      const int rc = sqlite3_wal_checkpoint_v2(db_, "main", SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
      if (rc == SQLITE_OK && logged > 0 && copied == logged) startLog();
    }
    checkpointed_.notify_all();
    lock.lock();
  }
}

void Db::stopCheckpoints() {
  if (!checkpointer_.joinable()) return;
  {
    std::lock_guard lock(signal_);
    stopping_ = true;
    wake_.notify_one();
  }
  checkpointer_.join();
}

std::unique_lock<std::mutex> Db::hold(bool wait) {
  if (!wait) {
    std::unique_lock lock(connection_, std::try_to_lock);
    if (lock.owns_lock() && checkpointWaiting_) lock.unlock();
    return lock;
  }
  std::unique_lock lock(connection_);
  checkpointed_.wait(lock, [this] { return !checkpointWaiting_; });
  return lock;
}

void Db::begin() { exec("BEGIN IMMEDIATE", "starting a save"); }
void Db::clearAll() { exec("DELETE FROM ints; DELETE FROM strings", "erasing"); }

void Db::putInt(std::string_view key, std::int32_t value) {
  sqlite3_bind_text(putInt_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_int64(putInt_, 2, value);
  step(putInt_, "saving " + inQuotes(key));
  sqlite3_reset(putInt_);
}

void Db::putString(std::string_view key, std::string_view value) {
  sqlite3_bind_text(putString_, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
  sqlite3_bind_text(putString_, 2, value.data() ? value.data() : "", static_cast<int>(value.size()), SQLITE_STATIC);
  step(putString_, "saving " + inQuotes(key));
  sqlite3_reset(putString_);
}

void Db::commitTransaction() { exec("COMMIT", "committing a save"); }

void Db::rollback() noexcept {
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace engine::storefile
