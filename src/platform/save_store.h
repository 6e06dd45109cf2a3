#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The persistent key/value store. Reads come from memory; the engine persists the writes.
// A missing key reads 0 or ""; an int key and a string key of the same name are separate.
class SaveStore {
 public:
  virtual ~SaveStore() = default;
  virtual std::int32_t GetInt(std::string_view key) const = 0;
  virtual void SetInt(std::string_view key, std::int32_t value) = 0;
  virtual std::string GetString(std::string_view key) const = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual void DeleteAll() = 0;
  // Grows with every change of what the store holds, so a reader that saw a value can tell
  // without a lookup that it still holds. Read in place: readers ask it every frame.
  std::uint64_t version() const { return version_; }

 protected:
  void changed() { ++version_; }

 private:
  std::uint64_t version_ = 0;
};

// Which store a reader last read, and when: while that store has changed nothing, what it read
// still holds.
class StoreMark {
 public:
  bool still(const SaveStore& s) const { return from_ == &s && at_ == s.version(); }
  void mark(const SaveStore& s) {
    from_ = &s;
    at_ = s.version();
  }

 private:
  const SaveStore* from_ = nullptr;
  std::uint64_t at_ = 0;
};

}  // namespace platform
