// The saved state. Reads and writes go to two in-memory maps (int and string keys are separate
// namespaces); each write also marks its key, and commit() writes the marked keys, after an
// erase when DeleteAll ran, in one SQLite transaction. Memory always equals the file plus the
// pending marks, so a write of the value already held marks nothing.

#include "engine/store/store.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/store/store_db.h"
#include "engine/store/store_file.h"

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
  std::string backupReason;  // the refusal that made open() move the file aside
  std::optional<storefile::Db> db;  // none for ":memory:"
  KeyMap<std::int32_t> ints;
  KeyMap<std::string> strings;
  // Since the last successful commit.
  bool erased = false;
  KeySet dirtyInts, dirtyStrings;

  void mark(KeySet& dirty, std::string_view key) {
    if (db && dirty.find(key) == dirty.end()) dirty.emplace(key);
  }
  // commit(); without `wait`, nothing while the log's checkpoint holds the file.
  void save(bool wait);

  // The run of failed saves under way, if any.
  int failures = 0;           // since the last save that worked
  int unreported = 0;         // since the last line about them
  double failingSince = 0, reportedAt = 0;
};

namespace {

std::unique_ptr<Store::Impl> openFile(const std::string& given) {
  auto impl = std::make_unique<Store::Impl>();
  impl->path = given;
  if (given == kMemory) return impl;
  // Absolute, so that SQLite never reads a name such as "file:x?vfs=..." as a URI with options.
  const auto path = std::filesystem::absolute(given);
  const auto state = storefile::inspect(path);
  if (state == storefile::State::Missing) storefile::createOwnerOnly(path);
  impl->db.emplace(
      path, state != storefile::State::Ours, [&](std::string k, std::int32_t v) { impl->ints.emplace(std::move(k), v); },
      [&](std::string k, std::string v) { impl->strings.emplace(std::move(k), std::move(v)); });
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
    auto backup = storefile::moveAside(std::filesystem::absolute(path));
    impl = openFile(path);
    impl->backup = std::move(backup);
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
Store::~Store() = default;

std::int32_t Store::GetInt(std::string_view key) const {
  auto it = impl_->ints.find(key);
  return it == impl_->ints.end() ? 0 : it->second;
}

void Store::SetInt(std::string_view key, std::int32_t value) {
  auto it = impl_->ints.find(key);
  if (it != impl_->ints.end()) {
    if (it->second == value) return;
    it->second = value;
  } else {
    impl_->ints.emplace(key, value);
  }
  impl_->mark(impl_->dirtyInts, key);
}

std::string Store::GetString(std::string_view key) const {
  auto it = impl_->strings.find(key);
  return it == impl_->strings.end() ? std::string() : it->second;
}

void Store::SetString(std::string_view key, std::string_view value) {
  auto it = impl_->strings.find(key);
  if (it != impl_->strings.end()) {
    if (it->second == value) return;
    it->second.assign(value);
  } else {
    impl_->strings.emplace(key, value);
  }
  impl_->mark(impl_->dirtyStrings, key);
}

void Store::DeleteAll() {
  if (impl_->ints.empty() && impl_->strings.empty()) return;  // the file is empty too
  impl_->ints.clear();
  impl_->strings.clear();
  impl_->dirtyInts.clear();
  impl_->dirtyStrings.clear();
  impl_->erased = impl_->db.has_value();
}

void Store::commit() { impl_->save(true); }

void Store::Impl::save(bool wait) {
  Impl& m = *this;
  if (!m.db || (!m.erased && m.dirtyInts.empty() && m.dirtyStrings.empty())) return;
  const std::unique_lock connection = m.db->hold(wait);
  if (!connection.owns_lock()) return;  // a checkpoint is running: the marks wait for a later frame
  try {
    m.db->begin();
    if (m.erased) m.db->clearAll();
    for (const std::string& k : m.dirtyInts) m.db->putInt(k, m.ints.find(k)->second);
    for (const std::string& k : m.dirtyStrings) m.db->putString(k, m.strings.find(k)->second);
    m.db->commitTransaction();
  } catch (...) {
    // The marks stay: the next commit carries this frame's writes with its own.
    m.db->rollback();
    throw;
  }
  m.erased = false;
  m.dirtyInts.clear();
  m.dirtyStrings.clear();
}

namespace {
std::string failedSaves(int n) { return std::to_string(n) + (n == 1 ? " failed save" : " failed saves"); }
}  // namespace

std::optional<Store::Notice> Store::commitFrame(double realSeconds) {
  Impl& m = *impl_;
  try {
    m.save(false);
  } catch (const std::exception& e) {  // the writes wait for the next commit
    if (m.failures++ == 0) {
      m.failingSince = m.reportedAt = realSeconds;
      m.unreported = 0;
      return Notice{platform::LogLevel::Error, std::string("saved state not written: ") + e.what()};
    }
    ++m.unreported;
    if (realSeconds - m.reportedAt < kFailureReportSeconds) return std::nullopt;
    const int n = std::exchange(m.unreported, 0);
    m.reportedAt = realSeconds;
    return Notice{platform::LogLevel::Error,
                  "saved state still not written, " + failedSaves(n) + " since the last report: " + e.what()};
  }
  if (m.failures == 0) return std::nullopt;
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f", realSeconds - m.failingSince);
  const int n = std::exchange(m.failures, 0);
  return Notice{platform::LogLevel::Info,
                "saved state written again, after " + failedSaves(n) + " over " + seconds + " s"};
}

const std::string& Store::path() const { return impl_->path; }
const std::filesystem::path& Store::backupPath() const { return impl_->backup; }

std::string Store::backupNotice() const {
  if (impl_->backup.empty()) return {};
  return impl_->backupReason + "; moved it to " + impl_->backup.string() + " and started an empty saved state";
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
