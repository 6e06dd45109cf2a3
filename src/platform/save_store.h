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
};

}  // namespace platform
