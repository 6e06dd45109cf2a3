/*
 * Merges handed-over batches into waiting_ and commits them on a thread, or in the caller when
 * none could start. Progress is two counters under mutex_: a hand-over raises handed_, and
 * writeWaiting() sets written_ to the last ticket its batch covered, which releases wait(). A
 * failed write counts as ended too: its batch returns to waiting_ and its error goes to ended_.
 * The Db must outlive the Writer, whose destructor joins the thread still using it.
 */
#include "engine/store/store_writer.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <exception>
#include <system_error>

namespace engine::storefile {

namespace {
template <class V>
void overwrite(std::vector<std::pair<std::string, V>>& into, std::vector<std::pair<std::string, V>>& later) {
  for (auto& entry : later) {
    const std::string& key = entry.first;
    auto it = std::find_if(into.begin(), into.end(), [&](const auto& e) { return e.first == key; });
    if (it != into.end())
      it->second = std::move(entry.second);
    else
      into.push_back(std::move(entry));
  }
}
}  // namespace

void Batch::absorb(Batch later) {
  // An erase makes earlier writes moot, so later replaces them whole. An earlier erase survives a
  // later batch without one: {erase, a=1} absorbing {b=2} becomes {erase, a=1, b=2}.
  if (later.erase || empty()) {
    *this = std::move(later);
    return;
  }
  overwrite(ints, later.ints);
  overwrite(strings, later.strings);
}

Writer::Writer(Db& db) : db_(db) {
  try {
    thread_ = std::thread([this] { run(); });
  } catch (const std::system_error&) {  // no thread to spare: hand() writes in its caller
  }
}

Writer::~Writer() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    wake_.notify_one();
  }
  thread_.join();
}

std::uint64_t Writer::hand(Batch batch) {
  std::unique_lock lock(mutex_);
  waiting_.absorb(std::move(batch));
  const std::uint64_t ticket = ++handed_;
  if (thread_.joinable())
    wake_.notify_one();
  else
    writeWaiting(lock);
  return ticket;
}

bool Writer::tryHand(Batch& batch) {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return false;
  waiting_.absorb(std::exchange(batch, {}));
  ++handed_;
  if (thread_.joinable())
    wake_.notify_one();
  else
    writeWaiting(lock);
  return true;
}

void Writer::wait(std::uint64_t ticket) {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [&] { return written_ >= ticket; });
}

bool Writer::pending() const {
  std::lock_guard lock(mutex_);
  return writing_ || !waiting_.empty();
}

std::vector<WriteResult> Writer::ended() {
  std::lock_guard lock(mutex_);
  return std::exchange(ended_, {});
}

std::vector<WriteResult> Writer::tryEnded() {
  std::unique_lock lock(mutex_, std::try_to_lock);
  if (!lock.owns_lock()) return {};
  return std::exchange(ended_, {});
}

void Writer::run() {
#ifdef SCHED_BATCH
  // Woken by a frame's hand-over, the writer must not take the CPU from the frame that woke it
  // (on a busy machine that costs the frame the whole write): a batch thread never preempts.
  sched_param none{};
  pthread_setschedparam(pthread_self(), SCHED_BATCH, &none);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    // Tickets decide, not waiting_.empty(): a batch kept from a failed write would otherwise be
    // retried in a tight loop.
    wake_.wait(lock, [this] { return stopping_ || written_ < handed_; });
    // Read before the write, which releases the lock: a stop set meanwhile is met in the next
    // round, which still writes what was handed over since.
    const bool last = stopping_;
    if (written_ < handed_) writeWaiting(lock);
    if (last) return;
  }
}

void Writer::writeWaiting(std::unique_lock<std::mutex>& lock) {
  Batch batch = std::exchange(waiting_, {});
  const std::uint64_t ticket = handed_;
  writing_ = true;
  lock.unlock();
  WriteResult result = batch.empty() ? WriteResult{} : write(batch);
  lock.lock();
  writing_ = false;
  if (!result.ok) {
    // The failed batch is the older one: a failed a=1 under a new a=2 leaves a=2 for the next try.
    batch.absorb(std::exchange(waiting_, {}));
    waiting_ = std::move(batch);
  }
  // Needs the old written_: with 3 written and ticket 6, this write carried 3 hand-overs.
  result.handOvers = static_cast<int>(ticket - written_);
  ended_.push_back(std::move(result));
  written_ = ticket;
  done_.notify_all();
}

WriteResult Writer::write(const Batch& batch) {
  // Taken while mutex_ is free, so other hand-overs go on during a checkpoint, and held until
  // after the rollback.
  const std::unique_lock connection = db_.hold(true);  // after a checkpoint under way or waiting
  try {
    db_.begin();
    if (batch.erase) db_.clearAll();
    for (const auto& [key, value] : batch.ints) db_.putInt(key, value);
    for (const auto& [key, value] : batch.strings) db_.putString(key, value);
    db_.commitTransaction();
    return {};
  } catch (const std::exception& e) {
    db_.rollback();
    return {false, e.what()};
  }
}

}  // namespace engine::storefile
