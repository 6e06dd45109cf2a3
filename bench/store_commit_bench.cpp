// The end-of-frame commit of the saved state as a frame sees it (Store::commitFrame, what the
// runtime calls): 100,000 frames of sixteen changed int keys each, committed to a file in a
// real directory (--dir, else the system's temporary directory; its file system type is
// printed, since tmpfs would hide every sync). Reports the commit's p50, p99, p99.9 and max
// per repetition over every frame. The commit hands the frame's writes to the store's writer
// thread; frames start every kFrameUs (a game's are 16,667 us apart, which would take half an
// hour), so a write that takes long (a checkpoint of the log, 10-20 ms, or a slow write())
// carries some dozens of frames where a game's would carry one or two. All writes are checked
// in the file at the end.

#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_util.h"
#include "engine/store/store.h"
#include "support/temp_dir.h"

namespace {

constexpr int kFrames = 100000;
constexpr int kWrites = 16;
constexpr long kTmpfsMagic = 0x01021994;
constexpr auto kFrameUs = std::chrono::microseconds(250);

std::vector<double> commitTimes(const std::filesystem::path& dir) {
  const std::filesystem::path file = dir / "save.db";
  std::vector<double> us;
  us.reserve(kFrames);
  {
    auto store = engine::Store::open(file.string());
    std::vector<std::string> keys;
    for (int k = 0; k < kWrites; ++k) keys.push_back("key" + std::to_string(k));
    auto next = std::chrono::steady_clock::now();
    for (int f = 0; f < kFrames; ++f) {
      next += kFrameUs;
      std::this_thread::sleep_until(next);
      for (int k = 0; k < kWrites; ++k) store->SetInt(keys[std::size_t(k)], f * kWrites + k);
      const double t0 = bench::nowSeconds();
      if (auto notice = store->commitFrame(double(f) / 60)) std::fprintf(stderr, "%s\n", notice->text.c_str());
      us.push_back(1e6 * (bench::nowSeconds() - t0));
    }
    store->commit();
  }
  {
    auto check = engine::Store::open(file.string());
    for (int k = 0; k < kWrites; ++k)
      if (check->GetInt("key" + std::to_string(k)) != (kFrames - 1) * kWrites + k)
        std::fprintf(stderr, "key%d lost its last write\n", k);
  }
  std::error_code ec;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ec);
  return us;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::Args a = bench::parseArgs(argc, argv);
  std::unique_ptr<testsupport::TempDir> own;
  std::filesystem::path dir = a.dir;
  if (dir.empty()) {
    own = std::make_unique<testsupport::TempDir>("marbles-bench");
    dir = own->path();
  }
  struct statfs fs {};
  if (statfs(dir.c_str(), &fs) == 0)
    std::printf("store file in %s (file system type 0x%lx%s)\n", dir.c_str(), static_cast<unsigned long>(fs.f_type),
                long(fs.f_type) == kTmpfsMagic ? ", tmpfs: syncs cost nothing here" : "");
  std::vector<double> p50, p99, p999, max;
  for (int r = 0; r < a.reps; ++r) {
    std::vector<double> us = commitTimes(dir);
    std::sort(us.begin(), us.end());
    p50.push_back(bench::percentile(us, 0.50));
    p99.push_back(bench::percentile(us, 0.99));
    p999.push_back(bench::percentile(us, 0.999));
    max.push_back(us.back());
    const long over2ms = long(us.end() - std::upper_bound(us.begin(), us.end(), 2000.0));
    std::printf("rep %d: p50 %.1f us, p99 %.1f us, p99.9 %.1f us, max %.1f us, %ld commits over 2 ms\n", r + 1,
                p50.back(), p99.back(), p999.back(), max.back(), over2ms);
  }
  bench::row("commit of 16 writes p50", bench::spreadOf(p50), "us", "");
  bench::row("commit of 16 writes p99", bench::spreadOf(p99), "us", "");
  bench::row("commit of 16 writes p99.9", bench::spreadOf(p999), "us", "<= 200");
  bench::row("commit of 16 writes max", bench::spreadOf(max), "us", "<= 2000");
  return 0;
}
