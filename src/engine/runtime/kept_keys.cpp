/*
 * Keeps its own copy of each value in values_ and measures the save store against it. The set and
 * keep calls fill the copy, and check, reached from the runtime's observer callbacks, compares and
 * writes back what differs. The constructor registers the object and the destructor withdraws it,
 * so the runtime must outlive it.
 */
#include "engine/runtime/kept_keys.h"

namespace engine {

KeptKeys::KeptKeys(Runtime& runtime, OnErase onErase) : runtime_(runtime), onErase_(std::move(onErase)) {
  runtime_.addObserver(*this);
}

KeptKeys::~KeptKeys() { runtime_.removeObserver(*this); }

void KeptKeys::setInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), value);
  // With no write needed, intactAt_ stays right: the new value was just read from the store.
  if (runtime_.saveStore().GetInt(key) != value) runtime_.saveStore().SetInt(key, value);
}

void KeptKeys::setString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
  if (runtime_.saveStore().GetString(key) != value) runtime_.saveStore().SetString(key, value);
}

void KeptKeys::keepInt(std::string_view key) {
  values_.insert_or_assign(std::string(key), runtime_.saveStore().GetInt(key));
}

void KeptKeys::keepString(std::string_view key) {
  values_.insert_or_assign(std::string(key), runtime_.saveStore().GetString(key));
}

bool KeptKeys::intact() const {
  const Store& s = runtime_.saveStore();
  for (const auto& [key, value] : values_) {
    const bool same = std::holds_alternative<std::int32_t>(value) ? s.GetInt(key) == std::get<std::int32_t>(value)
                                                                  : s.GetString(key) == std::get<std::string>(value);
    if (!same) return false;
  }
  return true;
}

// Only changed values are written, so an intact store costs a few reads and no write; a store
// unchanged since it was last found intact costs none.
void KeptKeys::check(ErasedBy by) {
  if (intactAt_ == runtime_.saveStore().version()) return;
  if (intact()) {
    intactAt_ = runtime_.saveStore().version();
    return;
  }
  // Runs before the loop below starts, so a set or keep call made in the callback decides what is
  // written back and cannot disturb the iteration.
  if (onErase_) onErase_(by);
  Store& s = runtime_.saveStore();
  for (const auto& [key, value] : values_) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      if (s.GetInt(key) != *i) s.SetInt(key, *i);
    } else if (const std::string& text = std::get<std::string>(value); s.GetString(key) != text) {
      s.SetString(key, text);
    }
  }
  // Read after the writes, so they don't count as a new change.
  intactAt_ = s.version();
}

}  // namespace engine
