// First cut: in-memory only, so the runtime links. Persistence follows.

#include "engine/store/store.h"

#include <cstdlib>
#include <map>
#include <utility>

namespace engine {

struct Store::Impl {
  std::string path;
  std::map<std::string, std::int32_t, std::less<>> ints;
  std::map<std::string, std::string, std::less<>> strings;
};

std::unique_ptr<Store> Store::open(const std::string& path, bool /*fresh*/) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  return std::unique_ptr<Store>(new Store(std::move(impl)));
}

std::filesystem::path Store::defaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "marbles" / "save.db";
  const char* home = std::getenv("HOME");
  if (!home || !*home) throw StoreError("saved state: neither XDG_DATA_HOME nor HOME is set");
  return std::filesystem::path(home) / ".local" / "share" / "marbles" / "save.db";
}

Store::Store(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Store::~Store() = default;

std::int32_t Store::GetInt(std::string_view key) const {
  auto it = impl_->ints.find(key);
  return it == impl_->ints.end() ? 0 : it->second;
}
void Store::SetInt(std::string_view key, std::int32_t value) { impl_->ints.insert_or_assign(std::string(key), value); }
std::string Store::GetString(std::string_view key) const {
  auto it = impl_->strings.find(key);
  return it == impl_->strings.end() ? std::string() : it->second;
}
void Store::SetString(std::string_view key, std::string_view value) {
  impl_->strings.insert_or_assign(std::string(key), std::string(value));
}
void Store::DeleteAll() {
  impl_->ints.clear();
  impl_->strings.clear();
}
void Store::commit() {}
const std::string& Store::path() const { return impl_->path; }

std::vector<Store::Entry> Store::entries() const {
  std::vector<Entry> out;
  auto i = impl_->ints.begin();
  auto s = impl_->strings.begin();
  while (i != impl_->ints.end() || s != impl_->strings.end()) {
    if (s == impl_->strings.end() || (i != impl_->ints.end() && i->first <= s->first)) {
      out.push_back({i->first, "int", std::to_string(i->second)});
      ++i;
    } else {
      out.push_back({s->first, "string", s->second});
      ++s;
    }
  }
  return out;
}

}  // namespace engine
