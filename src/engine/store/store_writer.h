#pragma once

// The store's writer: a thread of the store's own that writes the frames' batches to the file,
// so that no frame waits for write(), which on a busy disk can take milliseconds. Batches
// handed over while a write runs are merged, later values over earlier ones, and written in
// one transaction: the file still moves from one whole frame to a later whole frame. A failed
// write keeps its batch under whatever comes next; it is tried again at the next hand-over.
// Without a thread to spare, hand() writes at once, in the caller.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/store/store_db.h"

namespace engine::storefile {

struct Batch {
  bool erase = false;  // everything stored goes first
  std::vector<std::pair<std::string, std::int32_t>> ints;
  std::vector<std::pair<std::string, std::string>> strings;

  bool empty() const { return !erase && ints.empty() && strings.empty(); }
  void absorb(Batch later);  // later's writes over these
};

struct WriteResult {
  bool ok = true;
  std::string error;  // why a write failed
  int handOvers = 0;  // how many it carried of those not carried before (merged ones, retries)
};

class Writer {
 public:
  explicit Writer(Db& db);
  ~Writer();  // lets the write under way end and makes one more of what waits, then stops
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Hands the batch over (an empty one asks for a new try of what waits); returns its ticket.
  std::uint64_t hand(Batch batch);
  // The same without ever waiting: false, the batch left as it was, while the writer's lock is
  // taken (by a writer thread that the system stopped while it held it, say).
  bool tryHand(Batch& batch);
  // Until the write that took the ticket has ended.
  void wait(std::uint64_t ticket);
  // Something is handed over and not yet written, or kept from a failed write.
  bool pending() const;
  // What the writes that ended since the last call gave, in order; tryEnded() gives nothing
  // rather than wait for the lock.
  std::vector<WriteResult> ended();
  std::vector<WriteResult> tryEnded();

 private:
  void run();
  void writeWaiting(std::unique_lock<std::mutex>& lock);  // lock held on entry and on return
  WriteResult write(const Batch& batch);

  Db& db_;
  mutable std::mutex mutex_;  // everything below
  std::condition_variable wake_, done_;
  Batch waiting_;
  std::uint64_t handed_ = 0, written_ = 0;  // the last ticket handed out; the last one written
  bool writing_ = false;
  bool stopping_ = false;
  std::vector<WriteResult> ended_;
  std::thread thread_;
};

}  // namespace engine::storefile
