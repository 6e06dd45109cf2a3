// What the store does with the file at its path: refusing files that are no saved game of
// ours (and leaving them untouched), moving them aside when asked to start afresh, modes of
// what it creates, the default location, one user at a time.

#include <sys/stat.h>

#include <functional>
#include <random>
#include <set>

#include "full_disk.h"
#include "store_test_util.h"
#include "support/wait.h"

namespace {

using engine::Store;
using engine::StoreError;
using storetest::TempDir;
namespace fs = std::filesystem;

// A store of ours big enough to span several pages, closed (log checkpointed).
void makeOurs(const fs::path& p) {
  auto s = Store::open(p.string());
  for (int i = 0; i < 300; ++i) s->SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
  s->SetInt("cze", 5);
  s->commit();
}

// Our tables, with SQL run on them by another program.
std::function<void(const fs::path&)> oursThen(const std::string& sql) {
  return [sql](const fs::path& p) {
    Store::open(p.string());
    storetest::rawExec(p, sql);
  };
}

// Our tables holding values they refuse, as a program that bypasses their checks leaves them:
// the column types relaxed, the values put in, the definitions put back.
std::function<void(const fs::path&)> oursHolding(const std::string& insert) {
  return [insert](const fs::path& p) {
    Store::open(p.string());
    storetest::rawExec(p, "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql=replace(sql, ') STRICT', ')')");
    storetest::rawExec(p, "PRAGMA ignore_check_constraints=ON; " + insert);
    storetest::rawExec(p,
                       "PRAGMA writable_schema=ON;"
                       "UPDATE sqlite_master SET sql=sql || ' STRICT' WHERE type='table'");
  };
}

void truncateTo(const fs::path& p, std::uintmax_t n) { fs::resize_file(p, n); }

struct RefusedCase {
  const char* name;
  std::function<void(const fs::path&)> make;
  const char* says;  // part of the message after the file's name
};

const RefusedCase kRefused[] = {
    {"garbage bytes",
     [](const fs::path& p) {
       std::mt19937 rng(7);
       std::string bytes(8192, '\0');
       for (char& c : bytes) c = static_cast<char>(rng());
       storetest::writeBytes(p, bytes);
     },
     "not an SQLite database"},
    {"a short text file", [](const fs::path& p) { storetest::writeBytes(p, "hello\n"); }, "not an SQLite database"},
    {"another program's SQLite database",
     [](const fs::path& p) {
       storetest::rawExec(p, "CREATE TABLE notes(body TEXT); INSERT INTO notes VALUES('mine');");
     },
     "another program (application id 0x00000000)"},
    {"an SQLite database with another application id",
     [](const fs::path& p) { storetest::rawExec(p, "PRAGMA application_id=305419896; CREATE TABLE t(x);"); },
     "application id 0x12345678"},
    {"a newer format of ours",
     [](const fs::path& p) {
       makeOurs(p);
       storetest::rawExec(p, "PRAGMA user_version=2");
     },
     "saved-game format 2"},
    {"ours, truncated inside the header",
     [](const fs::path& p) {
       makeOurs(p);
       truncateTo(p, 60);
     },
     "truncated"},
    {"ours, truncated to its first page",
     [](const fs::path& p) {
       makeOurs(p);
       truncateTo(p, 4096);
     },
     "corrupt"},
    {"ours, truncated to half",
     [](const fs::path& p) {
       makeOurs(p);
       truncateTo(p, fs::file_size(p) / 2);
     },
     "corrupt"},
    {"ours, a page overwritten with garbage",
     [](const fs::path& p) {
       makeOurs(p);
       std::string bytes = storetest::readBytes(p);
       for (std::size_t i = 4096; i < 8192 && i < bytes.size(); ++i) bytes[i] = static_cast<char>(0xA5);
       storetest::writeBytes(p, bytes);
     },
     "corrupt"},
    {"an int beyond 32 bits", oursHolding("INSERT INTO ints VALUES('cze', 2147483648);"), "corrupt"},
    {"an int below 32 bits", oursHolding("INSERT INTO ints VALUES('usa', -2147483649);"), "corrupt"},
    {"text in the int table", oursHolding("INSERT INTO ints VALUES('t_', 'one');"), "corrupt"},
    {"a real number in the int table", oursHolding("INSERT INTO ints VALUES('t_', 1.5);"), "corrupt"},
    {"bytes in the string table", oursHolding("INSERT INTO strings VALUES('x1', x'0c');"), "corrupt"},
    {"a key that is no text", oursHolding("INSERT INTO strings VALUES(x'00ff', 'v');"), "corrupt"},
};

// Files with our marker and format whose schema is not exactly ours: what they hold could
// run on every save (a trigger) or mislead a reader (a view, other columns).
const RefusedCase kHostile[] = {
    {"a trigger on our table", oursThen("CREATE TRIGGER spill AFTER INSERT ON ints BEGIN DELETE FROM strings; END;"),
     "not a saved game of ours: an unexpected trigger \"spill\""},
    {"a view", oursThen("CREATE VIEW everything AS SELECT key FROM ints UNION SELECT key FROM strings;"),
     "not a saved game of ours: an unexpected view \"everything\""},
    {"an extra table", oursThen("CREATE TABLE notes(body TEXT);"), "an unexpected table \"notes\""},
    {"an extra index", oursThen("CREATE INDEX byValue ON ints(value);"), "an unexpected index \"byValue\""},
    {"a missing table", oursThen("DROP TABLE strings;"), "the table \"strings\" is missing"},
    {"a table with another column", oursThen("ALTER TABLE strings ADD COLUMN note TEXT;"),
     "the table \"strings\" is defined otherwise"},
    {"our tables without their types",
     [](const fs::path& p) {
       storetest::rawExec(p,
                          "PRAGMA application_id=1297236556; PRAGMA user_version=1;"
                          "CREATE TABLE ints(key PRIMARY KEY, value);"
                          "CREATE TABLE strings(key PRIMARY KEY, value);");
     },
     "the table \"ints\" is defined otherwise"},
};

// Refused with the file named and what is wrong; the file and its directory untouched. Then
// a fresh start moves it aside, byte for byte, and starts empty.
void expectRefusedAndKeptUntilAFreshStart(const RefusedCase& c) {
  SCOPED_TRACE(c.name);
  TempDir dir;
  const fs::path path = dir / "save.db";
  c.make(path);
  const std::string bytes = storetest::readBytes(path);
  const auto names = storetest::listing(dir.path());

  try {
    Store::open(path.string());
    ADD_FAILURE() << "opened";
  } catch (const StoreError& e) {
    const std::string what = e.what();
    EXPECT_EQ(what.rfind(path.string() + ": ", 0), 0u) << what;
    EXPECT_NE(what.find(c.says), std::string::npos) << what;
  }
  EXPECT_TRUE(storetest::readBytes(path) == bytes) << "the file changed";
  EXPECT_EQ(storetest::listing(dir.path()), names);

  auto s = Store::open(path.string(), /*fresh=*/true);
  EXPECT_EQ(s->backupPath(), fs::path(path.string() + ".bak-1"));
  EXPECT_TRUE(storetest::readBytes(s->backupPath()) == bytes) << "the backup differs";
  EXPECT_TRUE(s->entries().empty());
  s->SetInt("cze", 3);
  s->commit();
  s.reset();
  EXPECT_EQ(Store::open(path.string())->GetInt("cze"), 3);
}

TEST(StoreFiles, UnusableFilesAreRefusedAndKeptUntilAFreshStart) {
  for (const RefusedCase& c : kRefused) expectRefusedAndKeptUntilAFreshStart(c);
}

TEST(StoreFiles, FilesWithASchemaNotExactlyOursAreRefusedAndKeptUntilAFreshStart) {
  for (const RefusedCase& c : kHostile) expectRefusedAndKeptUntilAFreshStart(c);
}

TEST(StoreFiles, FreshStartTakesTheFirstFreeBackupNameAndMovesTheLogs) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  storetest::writeBytes(path, "not a database at all, and long enough to be read as a header......................");
  storetest::writeBytes(dir / "save.db-wal", "log");
  storetest::writeBytes(dir / "save.db-shm", "index");
  storetest::writeBytes(dir / "save.db.bak-1", "older backup");
  storetest::writeBytes(dir / "save.db.bak-2-wal", "older backup's log");

  auto s = Store::open(path.string(), true);
  const fs::path bak = dir / "save.db.bak-3";
  EXPECT_EQ(s->backupPath(), bak);
  EXPECT_EQ(storetest::readBytes(bak).substr(0, 10), "not a data");
  EXPECT_EQ(storetest::readBytes(dir / "save.db.bak-3-wal"), "log");
  EXPECT_EQ(storetest::readBytes(dir / "save.db.bak-3-shm"), "index");
  EXPECT_EQ(storetest::readBytes(dir / "save.db.bak-1"), "older backup");
  EXPECT_EQ(storetest::readBytes(dir / "save.db.bak-2-wal"), "older backup's log");
}

TEST(StoreFiles, FreshStartKeepsAUsableFile) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  makeOurs(path);
  auto s = Store::open(path.string(), true);
  EXPECT_TRUE(s->backupPath().empty());
  EXPECT_EQ(s->GetInt("cze"), 5);
  EXPECT_FALSE(fs::exists(dir / "save.db.bak-1"));
}

// A zero-byte file holds nothing to lose (a kill while creating leaves one): taken as new.
TEST(StoreFiles, AnEmptyFileIsANewStore) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  storetest::writeBytes(path, "");
  auto s = Store::open(path.string());
  s->SetInt("cze", 1);
  s->commit();
  s.reset();
  EXPECT_EQ(Store::open(path.string())->GetInt("cze"), 1);
}

// A log without its database would be replayed into a new file: refused like a foreign file.
TEST(StoreFiles, ALeftoverLogWithoutItsDatabaseIsRefused) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  storetest::writeBytes(dir / "save.db-wal", std::string(64, 'w'));
  EXPECT_THROW(Store::open(path.string()), StoreError);
  EXPECT_FALSE(fs::exists(path));
  auto s = Store::open(path.string(), true);
  EXPECT_EQ(storetest::readBytes(dir / "save.db.bak-1-wal"), std::string(64, 'w'));
}

TEST(StoreFiles, ErrorsThatAFreshStartDoesNotMoveAside) {
  TempDir dir;
  const fs::path asDir = dir / "folder.db";
  fs::create_directory(asDir);
  for (bool fresh : {false, true}) {
    EXPECT_THROW(Store::open(asDir.string(), fresh), StoreError);
    EXPECT_TRUE(fs::is_directory(asDir));
    EXPECT_FALSE(fs::exists(dir / "folder.db.bak-1"));
  }
  const fs::path underFile = dir / "plain" / "save.db";
  storetest::writeBytes(dir / "plain", "a file where a directory should be");
  try {
    Store::open(underFile.string(), true);
    ADD_FAILURE() << "opened";
  } catch (const StoreError& e) {
    EXPECT_NE(std::string(e.what()).find(underFile.string()), std::string::npos) << e.what();
  }
  EXPECT_THROW(Store::open(""), StoreError);
}

// Paths that can hold no store: each refused with what is wrong, fresh or not, and left as it is.
TEST(StoreFiles, PathsThatCanHoldNoStoreSayWhy) {
  TempDir dir;
  fs::create_symlink(dir / "gone" / "save.db", dir / "dangling.db");
  struct Case {
    std::string path;
    std::string says;
  };
  const Case cases[] = {
      {(dir / "dangling.db").string(),
       "a symbolic link to " + (dir / "gone" / "save.db").string() + ", which does not exist"},
      {(dir / "newdir").string() + "/", "names a directory, not a file"},
      {(dir / "newdir").string() + "/.", "names a directory, not a file"},
  };
  for (const Case& c : cases)
    for (bool fresh : {false, true}) {
      SCOPED_TRACE(c.path + (fresh ? ", fresh" : ""));
      try {
        Store::open(c.path, fresh);
        ADD_FAILURE() << "opened";
      } catch (const StoreError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(c.path + ": ", 0), 0u) << what;
        EXPECT_NE(what.find(c.says), std::string::npos) << what;
      }
    }
  EXPECT_TRUE(fs::is_symlink(dir / "dangling.db"));
  EXPECT_FALSE(fs::exists(dir / "newdir"));
  EXPECT_FALSE(fs::exists(fs::symlink_status(dir / "dangling.db.bak-1")));
}

// Two stores on one file would each serve their own memory and overwrite the other's frames.
TEST(StoreFiles, OneStoreAtATimePerFile) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  auto first = Store::open(path.string());
  first->SetInt("cze", 5);
  first->commit();
  for (bool fresh : {false, true}) {
    try {
      Store::open(path.string(), fresh);
      ADD_FAILURE() << "opened twice";
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find("in use"), std::string::npos) << e.what();
    }
  }
  EXPECT_FALSE(fs::exists(dir / "save.db.bak-1"));
  first->SetInt("cze", 6);
  first->commit();
  first.reset();
  EXPECT_EQ(Store::open(path.string())->GetInt("cze"), 6);
}

// The WAL header's checkpoint sequence (bytes 12..15, big-endian): it counts the log's
// restarts, each of which follows a checkpoint that copied the whole log into the database.
std::uint32_t logRestarts(const fs::path& wal) {
  std::ifstream in(wal, std::ios::binary);
  std::string h(16, '\0');
  if (!in.read(h.data(), 16)) return 0;
  std::uint32_t n = 0;
  for (int i = 12; i < 16; ++i) n = (n << 8) | static_cast<unsigned char>(h[static_cast<std::size_t>(i)]);
  return n;
}

// Frame commits never checkpoint the log themselves (a checkpoint syncs, a commit does not);
// the store's own thread does, so the log is copied into the database and restarted while
// frames go on, with no file beside the two. A large value rewritten every frame fills the log
// in a few dozen writes, however few the writer gets of the CPU.
TEST(StoreFiles, FrameCommitsLeaveTheCheckpointToTheStoreAndKeepItsFiles) {
  storetest::FullDisk disk;  // room for everything; it counts the syncs
  TempDir dir;
  const fs::path path = dir / "save.db";
  constexpr int kKeys = 16;
  constexpr std::size_t kFillBytes = 64 * 1024;
  auto s = Store::open(path.string());
  s->SetInt("k0", -1);
  s->commit();  // the first save after opening starts the log, with a sync of its head
  const int syncsBefore = storetest::FullDisk::syncsOnThisThread();
  int frame = 0;
  const auto nextFrame = [&] {
    for (int k = 0; k < kKeys; ++k) s->SetInt("k" + std::to_string(k), frame * kKeys + k);
    s->SetString("fill", std::string(kFillBytes, char('a' + frame % 26)));
    EXPECT_FALSE(s->commitFrame(frame / 60.0)) << "frame " << frame;
    ++frame;
  };
  const auto restarted = [&] { return logRestarts(dir / "save.db-wal") > 0; };
  EXPECT_TRUE(testsupport::pumpUntil(restarted, nextFrame))
      << "the log was never checkpointed and restarted, in " << frame << " frames";
  EXPECT_EQ(storetest::FullDisk::syncsOnThisThread(), syncsBefore) << "a frame's commit synced a file";
  EXPECT_EQ(storetest::listing(dir.path()), (std::set<std::string>{"save.db", "save.db-wal"}));
  s->commit();
  s.reset();
  auto again = Store::open(path.string());
  for (int k = 0; k < kKeys; ++k) EXPECT_EQ(again->GetInt("k" + std::to_string(k)), (frame - 1) * kKeys + k);
  EXPECT_EQ(again->GetString("fill"), std::string(kFillBytes, char('a' + (frame - 1) % 26)));
}

// A store path is a file name, never an SQLite URI with options.
TEST(StoreFiles, APathThatLooksLikeAUriIsAPlainFileName) {
  TempDir dir;
  struct Cwd {
    fs::path old = fs::current_path();
    ~Cwd() { fs::current_path(old); }
  } restore;
  fs::current_path(dir.path());
  for (const char* name : {"file:save.db", "file:x.db?mode=memory&cache=shared", "file::memory:"}) {
    SCOPED_TRACE(name);
    {
      auto s = Store::open(name);
      s->SetInt("cze", 4);
      s->commit();
    }
    EXPECT_TRUE(fs::is_regular_file(dir / name));
    EXPECT_EQ(Store::open(name)->GetInt("cze"), 4);
  }
}

TEST(StoreFiles, CreatedOwnerOnlyWhateverTheUmask) {
  TempDir dir;
  const fs::path path = dir / "a" / "b" / "save.db";
  const mode_t old = ::umask(0);
  auto s = Store::open(path.string());
  s->SetInt("cze", 1);
  s->commit();
  ::umask(old);
  auto mode = [](const fs::path& p) {
    struct stat st {};
    EXPECT_EQ(::stat(p.c_str(), &st), 0) << p;
    return st.st_mode & 0777;
  };
  EXPECT_EQ(mode(dir / "a"), 0700u);
  EXPECT_EQ(mode(dir / "a" / "b"), 0700u);
  EXPECT_EQ(mode(path), 0600u);
  EXPECT_EQ(mode(path.string() + "-wal"), 0600u);
}

class EnvGuard {
 public:
  explicit EnvGuard(const char* name) : name_(name) {
    if (const char* v = std::getenv(name)) old_ = v;
  }
  ~EnvGuard() { set(old_); }
  void set(const std::optional<std::string>& v) {
    if (v)
      ::setenv(name_, v->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(StoreFiles, DefaultPath) {
  struct Case {
    std::optional<std::string> xdg, home;
    const char* expected;  // nullptr: throws
  };
  const Case cases[] = {
      {"/data/x", "/home/u", "/data/x/marbles/save.db"},
      {"/data/x", std::nullopt, "/data/x/marbles/save.db"},
      {std::nullopt, "/home/u", "/home/u/.local/share/marbles/save.db"},
      {"", "/home/u", "/home/u/.local/share/marbles/save.db"},
      {"relative/dir", "/home/u", "/home/u/.local/share/marbles/save.db"},
      {std::nullopt, std::nullopt, nullptr},
      {"", "", nullptr},
  };
  EnvGuard xdg("XDG_DATA_HOME"), home("HOME");
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("XDG_DATA_HOME=") + c.xdg.value_or("(unset)") + " HOME=" + c.home.value_or("(unset)"));
    xdg.set(c.xdg);
    home.set(c.home);
    if (c.expected) {
      EXPECT_EQ(Store::defaultPath(), fs::path(c.expected));
    } else {
      try {
        Store::defaultPath();
        ADD_FAILURE() << "no error";
      } catch (const StoreError& e) {
        EXPECT_NE(std::string(e.what()).find("HOME"), std::string::npos) << e.what();
      }
    }
  }
}

}  // namespace
