// The saved state. Reads and writes go to two in-memory maps (int and string keys are separate
// namespaces); each write also marks its key, and a commit hands the marked keys with their
// values (after an erase when DeleteAll ran) to the writer as one batch, one SQLite
// transaction. Memory always equals the file plus the writer's batches plus the marks, so a
// write of the value already held marks nothing.

#include "engine/store/store.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/store/store_db.h"
#include "engine/store/store_file.h"
#include "engine/store/store_writer.h"

namespace engine {

namespace {

struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
template <class V>
using KeyMap = std::unordered_map<std::string, V, KeyHash, std::equal_to<>>;
using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

constexpr const char* kMemory = ":memory:";

}  // namespace

struct Store::Impl {
  std::string path;
  std::filesystem::path backup;
  std::string backupMoves;                    // what was moved where, for the notice
  std::string backupReason;                   // the refusal that made open() move the file aside
  std::optional<storefile::Db> db;            // none for ":memory:"
  std::unique_ptr<storefile::Writer> writer;  // with db; goes before it
  bool waitEachFrame = false;
  storefile::Batch unsent;  // frames' writes the writer could not take yet (its lock was held)
  KeyMap<std::int32_t> ints;
  KeyMap<std::string> strings;
  template <class V>
  static V* find(KeyMap<V>& map, std::string_view key) {
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
  }
  std::int32_t* findInt(std::string_view key) { return find(ints, key); }
  std::string* findString(std::string_view key) { return find(strings, key); }
  // Since the last successful commit.
  bool erased = false;
  KeySet dirtyInts, dirtyStrings;

  void mark(KeySet& dirty, std::string_view key) {
    if (db && dirty.find(key) == dirty.end()) dirty.emplace(key);
  }
  // The marked writes with their values, as one batch; the marks are cleared.
  storefile::Batch takeMarks();
  std::optional<Notice> report(const storefile::WriteResult& r, double realSeconds);

  // The run of failed saves under way, if any.
  int failures = 0;    // since the last save that worked
  int unreported = 0;  // since the last line about them
  double failingSince = 0, reportedAt = 0;
};

namespace {

std::unique_ptr<Store::Impl> openFile(const std::string& given) {
  auto impl = std::make_unique<Store::Impl>();
  impl->path = given;
  if (given == kMemory) return impl;
  // Absolute, so that SQLite never reads a name such as "file:x?vfs=..." as a URI with options.
  const auto path = std::filesystem::absolute(given);
  if (const auto name = path.filename(); name.empty() || name == "." || name == "..")
    throw StoreError(storefile::describe(given, "names a directory, not a file"));
  const auto state = storefile::inspect(path);
  if (state == storefile::State::Missing) storefile::createOwnerOnly(path);
  impl->db.emplace(
      path, state != storefile::State::Ours,
      [&](std::string k, std::int32_t v) { impl->ints.emplace(std::move(k), v); },
      [&](std::string k, std::string v) { impl->strings.emplace(std::move(k), std::move(v)); });
  impl->writer = std::make_unique<storefile::Writer>(*impl->db);
  return impl;
}

}  // namespace

std::unique_ptr<Store> Store::open(const std::string& path, bool fresh) {
  if (path.empty()) throw StoreError("saved state: the store path is empty");
  std::unique_ptr<Impl> impl;
  try {
    impl = openFile(path);
  } catch (const storefile::UnusableFile& e) {
    if (!fresh) throw;
    const std::string reason = e.what();
    const storefile::MovedAside moved = storefile::moveAside(std::filesystem::absolute(path));
    impl = openFile(path);
    impl->backup = moved.database || moved.sideFiles.empty() ? moved.backup : moved.sideFiles.front().second;
    impl->backupMoves = moved.text();
    impl->backupReason = reason;
  }
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::filesystem::path Store::defaultPath() {
  // A relative XDG_DATA_HOME is invalid and ignored.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
    return std::filesystem::path(xdg) / "marbles" / "save.db";
  const char* home = std::getenv("HOME");
  if (!home || !*home)
    throw StoreError("saved state: no data directory, since neither XDG_DATA_HOME nor HOME is set; give a store path");
  return std::filesystem::path(home) / ".local" / "share" / "marbles" / "save.db";
}

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::~Store() {
  if (impl_->writer && !impl_->unsent.empty()) impl_->writer->hand(std::exchange(impl_->unsent, {}));
}

std::int32_t Store::GetInt(std::string_view key) const {
  const std::int32_t* v = impl_->findInt(key);
  return v ? *v : 0;
}

void Store::SetInt(std::string_view key, std::int32_t value) {
  if (std::int32_t* v = impl_->findInt(key)) {
    if (*v == value) return;
    *v = value;
  } else {
    impl_->ints.emplace(key, value);
  }
  impl_->mark(impl_->dirtyInts, key);
  ++version_;
}

std::string Store::GetString(std::string_view key) const {
  const std::string* v = impl_->findString(key);
  return v ? *v : std::string();
}

void Store::SetString(std::string_view key, std::string_view value) {
  if (std::string* v = impl_->findString(key)) {
    if (*v == value) return;
    v->assign(value);
  } else {
    impl_->strings.emplace(key, value);
  }
  impl_->mark(impl_->dirtyStrings, key);
  ++version_;
}

void Store::DeleteAll() {
  if (impl_->ints.empty() && impl_->strings.empty()) return;  // the file is empty too
  impl_->ints.clear();
  impl_->strings.clear();
  impl_->dirtyInts.clear();
  impl_->dirtyStrings.clear();
  impl_->erased = impl_->db.has_value();
  ++version_;
}

void Store::waitForFrameWrites(bool on) { impl_->waitEachFrame = on; }

storefile::Batch Store::Impl::takeMarks() {
  storefile::Batch b;
  b.erase = std::exchange(erased, false);
  b.ints.reserve(dirtyInts.size());
  for (const std::string& k : dirtyInts) b.ints.emplace_back(k, ints.find(k)->second);
  b.strings.reserve(dirtyStrings.size());
  for (const std::string& k : dirtyStrings) b.strings.emplace_back(k, strings.find(k)->second);
  dirtyInts.clear();
  dirtyStrings.clear();
  return b;
}

void Store::commit() {
  Impl& m = *impl_;
  if (!m.db) return;
  m.unsent.absorb(m.takeMarks());
  if (m.unsent.empty() && !m.writer->pending()) return;
  m.writer->wait(m.writer->hand(std::exchange(m.unsent, {})));
  // Frames' writes that ended meanwhile are not reported: this one carried whatever they left.
  const std::vector<storefile::WriteResult> ended = m.writer->ended();
  if (!ended.empty() && !ended.back().ok) throw StoreError(ended.back().error);
}

namespace {
std::string failedSaves(int n) { return std::to_string(n) + (n == 1 ? " failed save" : " failed saves"); }
}  // namespace

std::optional<Store::Notice> Store::commitFrame(double realSeconds) {
  Impl& m = *impl_;
  if (!m.db) return std::nullopt;
  m.unsent.absorb(m.takeMarks());
  std::vector<storefile::WriteResult> ended;
  if (m.waitEachFrame || m.failures > 0) {
    // While saves fail (a full disk fails them at once), each frame waits for its own try, so
    // that the tries are counted and reported one a frame, and the first that works at once.
    if (!m.unsent.empty() || m.writer->pending()) m.writer->wait(m.writer->hand(std::exchange(m.unsent, {})));
    ended = m.writer->ended();
  } else {
    if (!m.unsent.empty()) m.writer->tryHand(m.unsent);
    ended = m.writer->tryEnded();
  }
  std::optional<Notice> notice;
  for (const storefile::WriteResult& r : ended)
    if (auto n = m.report(r, realSeconds)) notice = std::move(n);
  return notice;
}

// A try that carried several frames' commits (merged while a write ran) counts as that many
// saves, as when each frame tried on its own.
std::optional<Store::Notice> Store::Impl::report(const storefile::WriteResult& r, double realSeconds) {
  if (!r.ok) {
    const bool first = failures == 0;
    failures += r.handOvers;
    if (first) {
      failingSince = reportedAt = realSeconds;
      unreported = r.handOvers - 1;
      return Notice{platform::LogLevel::Error, "saved state not written: " + r.error};
    }
    unreported += r.handOvers;
    if (realSeconds - reportedAt < kFailureReportSeconds) return std::nullopt;
    const int n = std::exchange(unreported, 0);
    reportedAt = realSeconds;
    return Notice{platform::LogLevel::Error,
                  "saved state still not written, " + failedSaves(n) + " since the last report: " + r.error};
  }
  if (failures == 0) return std::nullopt;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", realSeconds - failingSince);
  const int n = std::exchange(failures, 0);
  return Notice{platform::LogLevel::Info,
                "saved state written again, after " + failedSaves(n) + " over " + seconds + " s"};
}

const std::string& Store::path() const { return impl_->path; }
const std::filesystem::path& Store::backupPath() const { return impl_->backup; }

std::string Store::backupNotice() const {
  if (impl_->backup.empty()) return {};
  return impl_->backupReason + "; moved " + impl_->backupMoves + " and started an empty saved state";
}

std::vector<Store::Entry> Store::entries() const {
  std::vector<Entry> out;
  out.reserve(impl_->ints.size() + impl_->strings.size());
  for (const auto& [k, v] : impl_->ints) out.push_back({k, "int", std::to_string(v)});
  for (const auto& [k, v] : impl_->strings) out.push_back({k, "string", v});
  std::sort(out.begin(), out.end(),
            [](const Entry& a, const Entry& b) { return std::tie(a.key, a.type) < std::tie(b.key, b.type); });
  return out;
}

}  // namespace engine
