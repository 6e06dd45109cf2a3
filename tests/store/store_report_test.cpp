// What the store gives the log: saves that keep failing (a full disk) reported sparingly and
// their end reported once, in a store and in a running game; a file moved aside, named.

#include "engine/runtime/runtime.h"
#include "full_disk.h"
#include "store_test_util.h"
#include "support/fixture.h"

namespace {

using engine::Store;
using platform::LogLevel;
using storetest::TempDir;
namespace fs = std::filesystem;

struct Logged {
  int frame;
  LogLevel level;
  std::string text;  // the start of the line
};

// Frames every 0.25 s with a write each; the disk is full from frame 1 to 50, so the log has
// the first failure, one line per 5 s with the failures since the line before, and the end.
TEST(StoreReport, SavesThatKeepFailingAreReportedSparinglyAndTheirEndOnce) {
  storetest::FullDisk disk;
  TempDir dir;
  const fs::path path = dir / "save.db";
  auto s = Store::open(path.string());
  s->waitForFrameWrites(true);  // each frame's try is reported by that frame
  const std::string cannot = path.string() + ": could not save (database or disk is full";
  const std::vector<Logged> want = {
      {1, LogLevel::Error, "saved state not written: " + cannot},
      {21, LogLevel::Error, "saved state still not written, 20 failed saves since the last report: " + cannot},
      {41, LogLevel::Error, "saved state still not written, 20 failed saves since the last report: " + cannot},
      {51, LogLevel::Info, "saved state written again, after 50 failed saves over 12.5 s"},
      {101, LogLevel::Error, "saved state not written: " + cannot},  // a new run of failures
      {105, LogLevel::Info, "saved state written again, after 4 failed saves over 1.0 s"},
  };
  std::vector<Logged> got;
  for (int f = 1; f <= 110; ++f) {
    if (f == 1 || f == 101) disk.fillAfter(0);
    if (f == 51 || f == 105) disk.makeRoom();
    s->SetInt("frame", f);
    if (auto n = s->commitFrame(f * 0.25)) got.push_back({f, n->level, n->text});
  }
  ASSERT_EQ(got.size(), want.size()) << [&] {
    std::string all;
    for (const Logged& l : got) all += std::to_string(l.frame) + ": " + l.text + "\n";
    return all;
  }();
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i));
    EXPECT_EQ(got[i].frame, want[i].frame);
    EXPECT_EQ(got[i].level, want[i].level);
    EXPECT_EQ(got[i].text.rfind(want[i].text, 0), 0u) << got[i].text;
  }
  s.reset();
  EXPECT_EQ(Store::open(path.string())->GetInt("frame"), 110);
}

// The game's frame loop logs through the same reports: ten seconds of a full disk at 60 frames
// a second give two error lines, not six hundred.
TEST(StoreReport, ARunningGameLogsAFullDiskSparingly) {
  storetest::FullDisk disk;
  TempDir dir;
  std::vector<testsupport::LogLine> lines;
  engine::RuntimeOptions o = testsupport::captureOptions(lines);
  o.store = Store::open((dir / "save.db").string());
  engine::Runtime rt(std::move(o));
  rt.saveStore().waitForFrameWrites(true);  // these frames come far faster than a game's
  disk.fillAfter(0);
  for (int f = 1; f <= 600; ++f) {
    rt.store().SetInt("frame", f);
    rt.frame();
  }
  disk.makeRoom();
  rt.frame();
  EXPECT_EQ(testsupport::countLines(lines, LogLevel::Error, "saved state"), 2) << lines.size() << " lines";
  EXPECT_EQ(testsupport::countLines(lines, LogLevel::Info, "saved state written again, after 600 failed saves"), 1);
}

// A fresh start says which file it moved, why it could not be used and where it went.
TEST(StoreReport, AFreshStartNamesTheFileTheReasonAndTheBackup) {
  TempDir dir;
  const fs::path path = dir / "save.db";
  storetest::writeBytes(path, "hello\n");
  std::string refusal;
  try {
    Store::open(path.string());
  } catch (const engine::StoreError& e) {
    refusal = e.what();
  }
  ASSERT_FALSE(refusal.empty());
  auto s = Store::open(path.string(), true);
  EXPECT_EQ(s->backupNotice(), refusal + "; moved it to " + path.string() + ".bak-1 and started an empty saved state");
  s.reset();
  EXPECT_EQ(Store::open(path.string(), true)->backupNotice(), "") << "a usable file stays";
}

// The notice names what really moved: a log left without its database moves alone, and the
// notice names the log and where it went, not a backup of a database that never was.
TEST(StoreReport, AFreshStartNamesWhatReallyMoved) {
  const std::string junk = "not a database at all, and long enough to be read as a header.......................";
  const struct {
    const char* name;
    std::vector<std::string> files;  // of the dir, beside save.db ("" for save.db itself)
    std::string moved;               // PATH for the store's path
    std::string backup;
  } cases[] = {
      {"a lone log", {"-wal"}, "moved PATH-wal to PATH.bak-1-wal and started", "PATH.bak-1-wal"},
      {"a database and its log",
       {"", "-wal", "-shm"},
       "moved it to PATH.bak-1 (and PATH-wal to PATH.bak-1-wal, PATH-shm to PATH.bak-1-shm) and started",
       "PATH.bak-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path path = dir / "save.db";
    for (const std::string& f : c.files) storetest::writeBytes(path.string() + f, f.empty() ? junk : "log");
    auto with = [&path](std::string text) {
      for (std::size_t at; (at = text.find("PATH")) != std::string::npos;) text.replace(at, 4, path.string());
      return text;
    };
    auto s = Store::open(path.string(), true);
    EXPECT_NE(s->backupNotice().find("; " + with(c.moved) + " an empty saved state"), std::string::npos)
        << s->backupNotice();
    EXPECT_EQ(s->backupPath(), fs::path(with(c.backup)));
  }
}

}  // namespace
