#pragma once

// Scripted taps (--tap X,Y@F) and the layout listing (--ui-rects) of the player. A tap goes
// through the same hit testing and the same press of a Button as a finger's.

#include <charconv>
#include <cstdint>
#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "engine/runtime/runtime.h"

namespace player {

struct Tap {
  int x = 0, y = 0;         // window pixel; the tap lands on its centre
  std::uint64_t frame = 1;  // 1 = the first frame
  bool operator==(const Tap&) const = default;
};

// Reads "X,Y@F": whole pixels X, Y >= 0 and a frame F >= 1; nothing when malformed.
inline std::optional<Tap> parseTap(std::string_view text) {
  auto number = [](std::string_view s, auto& out) {
    if (s.empty() || s[0] == '+' || s[0] == '-') return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
  };
  const std::size_t comma = text.find(','), at = text.rfind('@');
  Tap t;
  if (comma == std::string_view::npos || at == std::string_view::npos || at < comma) return std::nullopt;
  if (!number(text.substr(0, comma), t.x) || !number(text.substr(comma + 1, at - comma - 1), t.y) ||
      !number(text.substr(at + 1), t.frame) || t.frame < 1)
    return std::nullopt;
  return t;
}

// Taps the window at the taps due at frame, in the order given; call before that frame runs.
inline void tapsBefore(engine::Runtime& rt, const std::vector<Tap>& taps, std::uint64_t frame) {
  for (const Tap& t : taps)
    if (t.frame == frame) rt.tap(static_cast<float>(t.x) + 0.5f, static_cast<float>(t.y) + 0.5f);
}

// "PATH KIND x y w h" for every visible element of the user interface, in draw order.
inline void printUiRects(const engine::Runtime& rt, std::ostream& out) {
  out << engine::ui::rectLines(rt.screen());
  out.flush();
}

}  // namespace player
