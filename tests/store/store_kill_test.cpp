// Whole frames or nothing: a failed commit, and a writer process killed at random moments.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "engine/runtime/random_draws.h"
#include "full_disk.h"
#include "store_test_util.h"

namespace {

using engine::Store;
using engine::StoreError;
using storetest::TempDir;

void writeFrame1(platform::SaveStore& s) {
  s.SetInt("cze", 5);
  s.SetString("x1", "cze");
  s.SetString("track", "Track2");
  s.SetString("gate", "open");
}

// An erase and rewrites, which the disk has no room for.
void writeRefusedFrame(platform::SaveStore& s) {
  const auto points = s.GetInt("cze");
  s.DeleteAll();
  s.SetInt("cze", points + 3);
  s.SetString("x1", "usa");
  s.SetString("gate", "refused");
  s.SetInt("t_", 1);
}

// The disk fills up after so many writes of the frame's commit: before its first, halfway
// through its pages, just before its last.
constexpr int kRoomFor[] = {0, 1, 2, 3, 4};

TEST(StoreCommit, AFailedCommitLeavesTheFileAtThePreviousFrame) {
  storetest::FullDisk disk;
  for (const int room : kRoomFor) {
    SCOPED_TRACE("room for " + std::to_string(room) + " write(s)");
    TempDir dir;
    const auto path = dir / "save.db";
    std::vector<std::string> frame1;
    {
      auto s = Store::open(path.string());
      writeFrame1(*s);
      s->commit();
      frame1 = storetest::entryLines(*s);
    }
    {
      auto s = Store::open(path.string());
      writeRefusedFrame(*s);
      disk.fillAfter(room);
      try {
        s->commit();
        ADD_FAILURE() << "committed";
      } catch (const StoreError& e) {
        const std::string what = e.what();
        EXPECT_EQ(what.rfind(path.string() + ": could not save", 0), 0u) << what;
      }
      EXPECT_GT(disk.failedWrites(), 0);
      // The game goes on with what it wrote.
      EXPECT_EQ(s->GetInt("cze"), 8);
      EXPECT_EQ(s->GetString("track"), "");
      disk.makeRoom();
    }
    EXPECT_EQ(storetest::entryLines(*Store::open(path.string())), frame1);
  }
}

// The writes of a refused frame are carried by the next commit, erase included.
TEST(StoreCommit, TheNextCommitCarriesAFailedFramesWrites) {
  storetest::FullDisk disk;
  const std::vector<std::string> want = {"cze\tint\t8", "gate\tstring\tshut", "t_\tint\t1", "x1\tstring\tusa"};
  for (const int room : kRoomFor) {
    SCOPED_TRACE("room for " + std::to_string(room) + " write(s)");
    TempDir dir;
    const auto path = dir / "save.db";
    {
      auto s = Store::open(path.string());
      writeFrame1(*s);
      s->commit();
    }
    {
      auto s = Store::open(path.string());
      writeRefusedFrame(*s);
      disk.fillAfter(room);
      EXPECT_THROW(s->commit(), StoreError);
      disk.makeRoom();
      s->SetString("gate", "shut");
      s->commit();
      EXPECT_EQ(storetest::entryLines(*s), want);
    }
    EXPECT_EQ(storetest::entryLines(*Store::open(path.string())), want);
  }
}

// ----- the kill test -----

constexpr int kEraseEvery = 5;
constexpr int kKeys = 4;

// Frame f: a counter and keys derived from it; every kEraseEvery-th frame erases everything
// and rewrites it, so the state after frame f depends on frames f - f % kEraseEvery .. f only.
void writeFrame(platform::SaveStore& s, std::int32_t f) {
  const std::int32_t base = f - f % kEraseEvery;
  if (f == base) {
    s.DeleteAll();
    s.SetInt("erased", f);
  } else {
    s.SetInt("n" + std::to_string(f - base), f);  // gone again at the next erase
  }
  s.SetInt("frame", f);
  for (int j = 0; j < kKeys; ++j) {
    s.SetInt("i" + std::to_string(j), f * 7 + j);
    s.SetString("s" + std::to_string(j),
                "frame " + std::to_string(f) + std::string(static_cast<std::size_t>(f % 300), '.'));
  }
}

std::vector<std::string> expectedAfter(std::int32_t f) {
  auto s = Store::open(":memory:");
  for (std::int32_t g = std::max(1, f - f % kEraseEvery); g <= f && f > 0; ++g) writeFrame(*s, g);
  return storetest::entryLines(*s);
}

// Commits each frame with commit(), which returns once the frame is written, or as the
// runtime does, with commitFrame(), which hands it to the store's writer and returns at once.
[[noreturn]] void runWriter(const std::string& path, int out, bool frameCommits = false) {
  try {
    auto s = Store::open(path);
    for (std::int32_t f = s->GetInt("frame") + 1;; ++f) {
      writeFrame(*s, f);
      if (frameCommits)
        s->commitFrame(f / 60.0);
      else
        s->commit();
      if (::write(out, &f, sizeof f) != static_cast<ssize_t>(sizeof f)) ::_exit(4);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "writer: %s\n", e.what());
    ::_exit(3);
  }
}

// Every committed frame the writer reported, until it is gone (end of the pipe).
std::int32_t drainReports(int in, std::int32_t last) {
  std::int32_t f = 0;
  ssize_t n;
  while ((n = ::read(in, &f, sizeof f)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n != static_cast<ssize_t>(sizeof f)) break;
    last = f;
  }
  return last;
}

// One round: start a writer on path, kill it after pauseUs (odd rounds: 50 ms more after it has
// reported a first frame; even ones perhaps while it opens or creates the file), and reopen the
// file.
// reported: the last frame the writer reported, or known when it reported none.
void killRound(const std::string& path, bool frameCommits, int round, int pauseUs, std::int32_t known,
               std::int32_t& reported, std::unique_ptr<Store>& reopened) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(pipeFds[0]);
    runWriter(path, pipeFds[1], frameCommits);
  }
  ::close(pipeFds[1]);
  std::int32_t first = known;
  if (round % 2 == 1 && ::read(pipeFds[0], &first, sizeof first) != static_cast<ssize_t>(sizeof first)) first = known;
  // A busy machine may keep a frame's write back for tens of milliseconds: the odd rounds give
  // the file time to move on before their pause.
  ::usleep(static_cast<useconds_t>(pauseUs + (round % 2 == 1 ? 50000 : 0)));
  ::kill(pid, SIGKILL);
  reported = drainReports(pipeFds[0], std::max(known, first));
  ::close(pipeFds[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
      << "the writer ended by itself, status " << status << " (see its message above)";
  try {
    reopened = Store::open(path);
  } catch (const StoreError& e) {
    FAIL() << "reopening after the kill: " << e.what();
  }
}

// A store file to kill writers on, and random pauses from a seed the failures name.
class StoreKill : public ::testing::Test {
 protected:
  int pause() { return engine::drawInt(rng_, 0, 15000); }

  // Kills a writer rounds times (committing with commitFrame() when frameCommits) and hands
  // check the reopened store, the frame in it, the last frame the writer reported (or handed
  // over) and the highest frame found in the file before this round.
  template <class Check>
  void killRounds(int rounds, bool frameCommits, Check check) {
    std::int32_t known = 0;
    for (int round = 0; round < rounds; ++round) {
      SCOPED_TRACE("round " + std::to_string(round));
      std::int32_t reported = 0;
      std::unique_ptr<Store> s;
      ASSERT_NO_FATAL_FAILURE(killRound(path_, frameCommits, round, pause(), known, reported, s));
      const std::int32_t frame = s->GetInt("frame");
      check(*s, frame, reported, known);
      known = frame;
    }
    EXPECT_GT(known, kEraseEvery) << "the writer never got going";
  }

  TempDir dir_;
  const std::string path_ = (dir_ / "save.db").string();
  const unsigned seed_ = std::random_device{}();
  ::testing::ScopedTrace trace_{__FILE__, __LINE__, "seed " + std::to_string(seed_)};

 private:
  engine::RandomBits rng_{seed_};  // pauses in microseconds, drawn as the game draws
};

TEST_F(StoreKill, EveryKillLeavesAWholeFrameAtMostOneAheadOfTheLastReported) {
  int whole = 0;
  constexpr int kRounds = 50;
  const auto check = [&](Store& s, std::int32_t frame, std::int32_t reported, std::int32_t) {
    EXPECT_GE(frame, reported) << "a reported frame was lost";
    EXPECT_LE(frame, reported + 1) << "frames appeared that were never written";
    const auto lines = storetest::entryLines(s);
    if (lines == expectedAfter(frame))
      ++whole;
    else
      ADD_FAILURE() << "not the state after frame " << frame << ": " << ::testing::PrintToString(lines);
  };
  ASSERT_NO_FATAL_FAILURE(killRounds(kRounds, false, check));
  EXPECT_EQ(whole, kRounds);
}

// Frames handed to the writer are in the file only once it has written them, so a kill may
// take the last few; what it leaves is still the state after one whole frame, never one that
// was not handed over yet.
TEST_F(StoreKill, FrameCommitsLeaveAWholeFrameNoLaterThanTheLastHandedOver) {
  killRounds(30, true, [](Store& s, std::int32_t frame, std::int32_t handed, std::int32_t known) {
    EXPECT_GE(frame, known) << "a frame already found in the file was lost";
    EXPECT_LE(frame, handed + 1) << "frames appeared that were never handed over";
    EXPECT_EQ(storetest::entryLines(s), expectedAfter(frame)) << "not the state after frame " << frame;
  });
}

}  // namespace
