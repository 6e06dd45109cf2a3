#pragma once

// Saved values of an engine service (sound settings, prediction points) under keys of its own,
// kept through the game's erases of the whole store: the service says what each key holds, and
// where an erase took them, they are written back within the erasing frame, before its commit,
// so no saved state ever lacks them. The store is checked after a scene load's steps, after
// every physics step (with its trigger entries) and at the frame's end, so the owner learns
// whether a trigger's step erased (a track's per-race reset) or something else did (a control,
// a timer, a scene step), and may change what it keeps before the values go back.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/runtime/runtime.h"

namespace engine {

enum class ErasedBy { TriggerEntry, Other };

class KeptKeys final : public FrameObserver {
 public:
  using OnErase = std::function<void(ErasedBy)>;
  explicit KeptKeys(Runtime& runtime, OnErase onErase = {});
  ~KeptKeys() override;
  KeptKeys(const KeptKeys&) = delete;
  KeptKeys& operator=(const KeptKeys&) = delete;

  // Keeps the value and writes it where the store reads another. A kept 0 or "" is what a
  // missing key reads, so it needs no key in the store and none is written.
  void setInt(std::string_view key, std::int32_t value);
  void setString(std::string_view key, std::string_view value);
  // Keeps what the store holds now under key, writing nothing.
  void keepInt(std::string_view key);
  void keepString(std::string_view key);

 private:
  void sceneLoaded() override { check(ErasedBy::Other); }
  void afterStep() override { check(ErasedBy::TriggerEntry); }
  void beforeCommit() override { check(ErasedBy::Other); }
  void check(ErasedBy by);
  bool intact() const;

  Runtime& runtime_;
  OnErase onErase_;
  std::map<std::string, std::variant<std::int32_t, std::string>, std::less<>> values_;
  // The store's version when the values were last found in it: until it changes, they hold.
  std::optional<std::uint64_t> intactAt_;
};

}  // namespace engine
