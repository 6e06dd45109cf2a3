#pragma once

// The window's settings in the saved state, kept across launches under keys of the engine's own
// (each holds a '/', as the sound keys do, which no game key or object name may hold) and kept
// through the game's erases of the whole store.

#include <optional>
#include <string_view>

#include "engine/runtime/kept_keys.h"

namespace engine {

inline constexpr std::string_view kWindowSizeKey = "engine/window/size";          // string "WxH"
inline constexpr std::string_view kWindowPositionKey = "engine/window/position";  // string "X,Y"
inline constexpr std::string_view kFullscreenKey = "engine/window/fullscreen";    // int: 1 fullscreen
inline constexpr std::string_view kHideNamesKey = "engine/window/hide-names";     // int: 1 names hidden
inline constexpr std::string_view kRaceCameraKey = "engine/window/camera";  // string: "director"; none: the leader

struct WindowPlacement {
  std::optional<std::pair<int, int>> size;      // window pixels, each 1..kMaxSide; none: the default
  std::optional<std::pair<int, int>> position;  // of the top left, each within +-kMaxSide; none: centred
  bool fullscreen = false;
  bool nameTags = true;   // the racers' names over their marbles
  bool director = false;  // races start with the director's view, not the leader camera
  bool operator==(const WindowPlacement&) const = default;

  static constexpr int kMaxSide = 16384;
};

class WindowSettings {
 public:
  // Reads what is saved; a value that is not one of ours reads as none.
  explicit WindowSettings(Runtime& runtime);
  const WindowPlacement& placement() const { return placement_; }
  // Saves p (the store commits it with the frame) and keeps it from then on.
  void save(const WindowPlacement& p);

 private:
  Runtime& runtime_;
  KeptKeys kept_;
  WindowPlacement placement_;
};

}  // namespace engine
