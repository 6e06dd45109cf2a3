/*
 * Loads the window's settings from the save store once, at construction, and writes them back when
 * they change. Sizes and positions are kept as text, which readPair parses strictly and pairText
 * produces with the same separator. The constructor also registers each key with kept_, through
 * which save does its writing. placement_ holds the last known state, and save compares against
 * it.
 */
#include "engine/host/window_settings.h"

#include <charconv>
#include <string>

namespace engine {

namespace {

// "AxB" with the separator given, each number within low..high; none for anything else.
std::optional<std::pair<int, int>> readPair(std::string_view text, char separator, int low, int high) {
  const std::size_t at = text.find(separator);
  if (at == std::string_view::npos) return std::nullopt;
  int v[2] = {0, 0};
  const std::string_view parts[2] = {text.substr(0, at), text.substr(at + 1)};
  for (int i = 0; i < 2; ++i) {
    const char* end = parts[i].data() + parts[i].size();
    const auto [stop, ec] = std::from_chars(parts[i].data(), end, v[i]);
    // The whole part must be one number: in "800x600x2" the second part is "600x2", parsing stops
    // at the x, and the pair is refused.
    if (ec != std::errc() || stop != end || parts[i].empty() || v[i] < low || v[i] > high) return std::nullopt;
  }
  return std::pair{v[0], v[1]};
}

std::string pairText(const std::optional<std::pair<int, int>>& p, char separator) {
  return p ? std::to_string(p->first) + separator + std::to_string(p->second) : "";
}

constexpr int kMax = WindowPlacement::kMaxSide;

}  // namespace

WindowSettings::WindowSettings(Runtime& runtime) : runtime_(runtime), kept_(runtime) {
  const Store& store = runtime_.saveStore();
  placement_.size = readPair(store.GetString(kWindowSizeKey), 'x', 1, kMax);
  placement_.position = readPair(store.GetString(kWindowPositionKey), ',', -kMax, kMax);
  placement_.fullscreen = store.GetInt(kFullscreenKey) == 1;
  // Stored the other way round: only a 1 hides the names.
  placement_.nameTags = store.GetInt(kHideNamesKey) != 1;
  placement_.director = store.GetString(kRaceCameraKey) == "director";
  for (std::string_view key : {kWindowSizeKey, kWindowPositionKey, kRaceCameraKey}) kept_.keepString(key);
  for (std::string_view key : {kFullscreenKey, kHideNamesKey}) kept_.keepInt(key);
}

void WindowSettings::save(const WindowPlacement& p) {
  // Nothing is written for an unchanged placement, so repeated calls cost one comparison.
  if (p == placement_) return;
  placement_ = p;
  kept_.setString(kWindowSizeKey, pairText(p.size, 'x'));
  kept_.setString(kWindowPositionKey, pairText(p.position, ','));
  kept_.setInt(kFullscreenKey, p.fullscreen ? 1 : 0);
  kept_.setInt(kHideNamesKey, p.nameTags ? 0 : 1);
  kept_.setString(kRaceCameraKey, p.director ? "director" : "");
}

}  // namespace engine
