#pragma once

// A track's layout drawn from a seed: the pieces after the start pen, in order, each placed
// where the last one ended, and the marked points along the way where the track's triggers
// stand. The pieces are the kinds the scene files name (ramps with pegs, blocks or funnel
// guides, chutes and spirals), so the engine's own meshes build them; a drop is a gap the
// racers fall through onto the next piece.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "nlohmann/json.hpp"

namespace engine::content {

using Point = std::array<double, 3>;

// Where a piece starts, or where a mark stands: a position and a heading (degrees about y;
// 0 is +z, 90 is +x), as a scene rotation [0, heading, 0] turns an object.
struct Pose {
  Point at{};
  double heading = 0;
};

struct Piece {
  std::string kind;  // "ramp", "pegs", "blocks", "funnel", "bend", "spiral", "drop"
  Pose start;        // where it starts
  nlohmann::ordered_json colliders = nlohmann::ordered_json::array();  // its floor first
};

struct Mark {
  std::string name;  // "prefs", "switch", "cp1", ..., "finish", "resetcam"
  Pose pose;
};

struct TrackLayout {
  std::vector<Piece> pieces;
  std::vector<Mark> marks;  // in order along the track
  std::vector<Mark> leads;  // every few units along the whole way to the finish: the leader's checkpoints
  double lowest = 0;        // the lowest point the pieces reach
  int checkpoints() const;
  const Mark* mark(const std::string& name) const;
};

inline constexpr double kTrackWidth = 4.5;

// The layout of seed: the same seed, the same layout, everywhere. from: where the racers land
// below the pen, heading down the track.
TrackLayout drawLayout(std::uint64_t seed, Pose from);

}  // namespace engine::content
