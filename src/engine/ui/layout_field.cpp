/*
 * Turns the JSON of a layout into a Layout, starting from the defaults and overwriting a member
 * only when its value passes the checks. Each problem is appended to the caller's error list and
 * reading goes on, so one pass can report several mistakes and a Layout comes back regardless. The
 * separate keys are read first, then the anchor shorthand, and the order of the two anchors is
 * checked last, on the merged result.
 */
#include "engine/ui/layout_field.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace engine::ui {

namespace {

using nlohmann::json;

// Reference pixels beyond this are a typing slip, and keep every sum of them finite in float.
constexpr double kMaxPixels = 1e6;

// Writes out only when both numbers pass, so a failed read leaves it as it was. A value equal to
// the limit is accepted.
bool readPair(const json& v, double limit, Vec2& out) {
  if (!v.is_array() || v.size() != 2) return false;
  double c[2];
  for (std::size_t i = 0; i < 2; ++i) {
    if (!v[i].is_number()) return false;
    c[i] = v[i].get<double>();
    if (!std::isfinite(c[i]) || std::fabs(c[i]) > limit) return false;
  }
  out = {static_cast<float>(c[0]), static_cast<float>(c[1])};
  return true;
}

bool unit(float v) { return v >= 0 && v <= 1; }

}  // namespace

Layout parseLayout(const json& part, const std::string& file, const std::string& path, SceneErrors& errors,
                   const std::string& field) {
  Layout l;
  // An empty key blames the field itself, as "layout"; the key "pivot" gives "layout.pivot".
  auto error = [&](const std::string& key, const std::string& message) {
    errors.push_back({file, path, key.empty() ? field : field + "." + key, message, false});
  };
  if (!part.is_object()) {
    error("", "must be an object of anchor or anchorMin and anchorMax, pivot, offset, size");
    return l;
  }
  struct Key {
    const char* name;
    Vec2 Layout::*member;
    bool fraction;  // 0..1, else reference pixels
  };
  static constexpr Key kKeys[] = {{"anchorMin", &Layout::anchorMin, true},
                                  {"anchorMax", &Layout::anchorMax, true},
                                  {"pivot", &Layout::pivot, true},
                                  {"offset", &Layout::offset, false},
                                  {"size", &Layout::size, false}};
  for (const auto& [key, value] : part.items()) {
    // Handled after the loop, since it sets two members and has to know whether either of them was
    // given too.
    if (key == "anchor") continue;
    const Key* k = nullptr;
    for (const Key& candidate : kKeys)
      if (key == candidate.name) k = &candidate;
    if (!k) {
      error(key, "unknown key '" + key + "'");
      continue;
    }
    Vec2 v;
    const bool ok = readPair(value, k->fraction ? std::numeric_limits<double>::max() : kMaxPixels, v) &&
                    (!k->fraction || (unit(v.x) && unit(v.y)));
    if (!ok) {
      error(key, k->fraction ? "must be [x, y] with each between 0 and 1"
                             : "must be [x, y] in reference pixels, each between -1000000 and 1000000");
      continue;
    }
    l.*(k->member) = v;
  }
  // "anchor" pins both anchors to one point: the usual case of an element of a fixed size.
  if (part.contains("anchor")) {
    Vec2 v;
    // Presence alone counts: even a rejected anchorMin conflicts with anchor, and then the anchors
    // from the loop stay.
    if (part.contains("anchorMin") || part.contains("anchorMax"))
      error("anchor", "give either anchor or anchorMin and anchorMax");
    else if (!readPair(part["anchor"], 1, v) || !unit(v.x) || !unit(v.y))
      error("anchor", "must be [x, y] with each between 0 and 1");
    else
      l.anchorMin = l.anchorMax = v;
  }
  // Defaults take part: anchorMax [0.3, 1] alone passes against anchorMin [0, 0], while anchorMin
  // [0.6, 0] with anchorMax [0.4, 1] fails on x.
  if (l.anchorMin.x > l.anchorMax.x || l.anchorMin.y > l.anchorMax.y)
    error("anchorMax", "must be at least anchorMin on both axes");
  return l;
}

}  // namespace engine::ui
