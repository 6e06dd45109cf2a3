// Pieces are drawn in a fixed order from one stream of the seed's own: a peg field where the
// racers land (it shuffles them before anything else can favour a start slot), two to four
// pairs of a straight kind and a turn, a bend back to the start's heading and a last ramp
// with the finish. Headings stay within a quarter turn of the start's, so the track never
// runs back over itself except down a spiral, and a layout whose pieces come too near an
// earlier one is drawn again from the same stream.

#include "engine/content/track_layout.h"

#include <cmath>
#include <numbers>

#include "engine/runtime/random_draws.h"

namespace engine::content {

namespace {

using json = nlohmann::ordered_json;

constexpr double kSlope = 0.19;  // drop per unit of a ramp: the game's tracks' 0.15 to 0.21
constexpr double kWalls = 1.2, kLandingWalls = 1.6, kChuteWalls = 1.6, kSpiralWalls = 2.0;
constexpr double kClearance = 4.0;            // a piece under another: at least this far below
constexpr double kApart = kTrackWidth + 1.5;  // nearer than this across, pieces touch
constexpr int kMostDraws = 64;
constexpr double kBehindHole = 2;  // the landing's start, behind the point below the pen's hole
constexpr double kLeadEvery = 4;   // units of way between the leader's checkpoints

double radians(double degrees) { return degrees * std::numbers::pi / 180; }
double r4(double v) { return std::round(v * 1e4) / 1e4 + 0.0; }
json vec(double x, double y, double z) { return json::array({r4(x), r4(y), r4(z)}); }

// The point `local` of a piece's frame (x across, y up, z ahead) in the world.
Point world(const Pose& p, double x, double y, double z) {
  const double h = radians(p.heading);
  return {p.at[0] + x * std::cos(h) + z * std::sin(h), p.at[1] + y, p.at[2] - x * std::sin(h) + z * std::cos(h)};
}

class Drawer {
 public:
  Drawer(std::uint64_t seed, Pose from) : bits_(streamSeed(seed, RandomStream::TrackPieces, 0)), from_(from) {}

  TrackLayout draw() {
    TrackLayout best;
    for (int attempt = 0; attempt < kMostDraws; ++attempt) {
      best = drawOnce();
      if (!clashes()) break;
    }
    return best;
  }

 private:
  int pick(int low, int high) { return drawInt(bits_, low, high); }

  TrackLayout drawOnce() {
    out_ = {};
    samples_.clear();
    at_ = from_;
    cp_ = 0;
    out_.lowest = at_.at[1];
    // The landing starts behind the hole, closed by a wall and with high sides: racers who
    // land on one another are knocked back and aside, and off an open end they leave the race.
    at_.at = world(at_, 0, kSlope * kBehindHole, -kBehindHole);
    const int landing = 20 + 2 * pick(0, 3);
    const double b = kBehindHole;
    pegs(landing + b, {{"prefs", b + 1.5}, {"switch", b + 6}, {"cp", landing + b - 2.0}}, kLandingWalls, b);
    const int pairs = pick(2, 4);
    bool spiralled = false;
    for (int k = 0; k < pairs; ++k) {
      straight();
      if (!spiralled && pick(0, 3) == 0) {
        spiral();
        spiralled = true;
      } else {
        turn();
      }
    }
    if (std::fabs(at_.heading - from_.heading) > 1e-9) bend(6, from_.heading - at_.heading);
    const int last = 14 + pick(0, 2);
    ramp("ramp", last, kWalls, {}, {{"cp", 2}, {"finish", last - 3.0}, {"resetcam", last - 1.0}});
    out_.leads = leads();
    return out_;
  }

  // As the game's tracks have them: from just past where the racers land, one every kLeadEvery
  // units along the way, the last more than kLeadEvery before the finish.
  std::vector<Mark> leads() const {
    std::vector<Mark> out;
    const Point finish = out_.mark("finish")->pose.at;
    double next = kBehindHole + 1, travelled = 0;
    for (const std::vector<Point>& line : samples_)
      for (std::size_t i = 1; i < line.size(); ++i) {
        const Point &a = line[i - 1], &b = line[i];
        const double dx = b[0] - a[0], dy = b[1] - a[1], dz = b[2] - a[2];
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        for (; next <= travelled + length; next += kLeadEvery) {
          const double t = (next - travelled) / length;
          const Point at{a[0] + t * dx, a[1] + t * dy, a[2] + t * dz};
          if (std::hypot(at[0] - finish[0], at[1] - finish[1], at[2] - finish[2]) < kLeadEvery) return out;
          out.push_back({"lead" + std::to_string(out.size() + 1), {at, std::atan2(dx, dz) * 180 / std::numbers::pi}});
        }
        travelled += length;
      }
    return out;
  }

  void straight() {
    const int length = 12 + 2 * pick(0, 4);
    switch (pick(0, 4)) {
      case 0: ramp("ramp", length, kWalls, {}, {{"cp", 2}}); break;
      case 1: pegs(length, {{"cp", 2}}); break;
      case 2: blocks(length); break;
      case 3: funnel(length); break;
      default: drop(length); break;
    }
  }

  void turn() {
    // Towards the start's heading, or away from it as far as a quarter turn.
    const double off = at_.heading - from_.heading;
    const int quarters = pick(1, 2);  // 45 or 90 degrees
    double angle = 45.0 * quarters;
    if (off > 1e-9 || (std::fabs(off) <= 1e-9 && pick(0, 1) == 0)) angle = -angle;
    if (std::fabs(off + angle) > 90 + 1e-9) angle = -off;
    bend(4 + pick(0, 3), angle);
  }

  void spiral() {
    const double angle = pick(0, 1) == 0 ? 360 : -360;
    chute("spiral", 7, angle, 5.0, kSpiralWalls);
  }

  void bend(double radius, double angle) {
    if (std::fabs(angle) > 1e-9) chute("bend", radius, angle, 0.1 * std::fabs(angle) / 7.5, kChuteWalls);
  }

  // Rows of pegs from `behind` + 3 on (the landing's: past where the racers fall, so that no
  // two of them wedge between two pegs), a wall across its start when behind > 0.
  void pegs(double length, std::vector<std::pair<std::string, double>> marks, double walls = kWalls,
            double behind = 0) {
    json extra = json::array();
    if (behind > 0)
      extra.push_back({{"shape", "box"}, {"size", vec(kTrackWidth, walls, 0.2)}, {"offset", vec(0, walls / 2, 0.1)}});
    const double spacing = 1.1 + 0.1 * pick(0, 2);
    for (int row = 0; behind + 3 + 2 * row <= length - 4; ++row) {
      const double d = behind + 3 + 2 * row, shift = (row % 2) * spacing / 2;
      const int n = static_cast<int>((kTrackWidth - 0.6) / spacing);
      for (int i = 0; i <= n; ++i) {
        const double x = -(n * spacing) / 2 + i * spacing + shift;
        // a peg either leaves a marble's way free to the wall or none at all
        if (std::fabs(x) + 0.15 <= kTrackWidth / 2 - 0.7)
          extra.push_back(
              {{"shape", "cylinder"}, {"radius", 0.15}, {"height", 1.2}, {"offset", vec(x, -kSlope * d + 0.5, d)}});
      }
    }
    ramp("pegs", length, walls, std::move(extra), std::move(marks));
  }

  void blocks(double length) {
    json extra = json::array();
    for (double d = 6; d <= length - 4; d += 4) {
      // a block leaves more than two marbles' width to either wall: one as near as the
      // game's (1.1 off the middle) wedged racers against the wall until they slept there
      const double x = 0.6 * (pick(0, 2) - 1);
      extra.push_back({{"shape", "box"},
                       {"size", vec(0.7, 0.6, 0.7)},
                       {"offset", vec(x, -kSlope * d + 0.3, d)},
                       {"rotation", vec(0, 45, 0)}});
    }
    ramp("blocks", length, kWalls, std::move(extra), {{"cp", 2}});
  }

  // Two guides that narrow the way to a gap of four marbles and end there.
  void funnel(double length) {
    const double from = 4, along = length - 8, gap = 2.0;
    const double in = kTrackWidth / 2 - gap / 2, mid = from + along / 2;
    const double yaw = std::atan2(in, along) * 180 / std::numbers::pi,
                 pitch = std::atan(kSlope) * 180 / std::numbers::pi;
    json extra = json::array();
    for (const int side : {-1, 1})
      extra.push_back({{"shape", "box"},
                       {"size", vec(0.2, 1.0, std::hypot(in, along))},
                       {"offset", vec(side * (kTrackWidth / 2 - in / 2), -kSlope * mid + 0.5, mid)},
                       {"rotation", vec(pitch, -side * yaw, 0)}});
    ramp("funnel", length, kWalls, std::move(extra), {{"cp", 2}});
  }

  // A short ramp that ends in the air over the next one, which the racers fall onto.
  void drop(double length) {
    ramp("drop", 6, kWalls, {}, {{"cp", 2}});
    const double fall = 1.5 + 0.25 * pick(0, 4);
    at_.at = world(at_, 0, -fall, -0.6);
    ramp("ramp", length - 6, kLandingWalls, {}, {});
  }

  void ramp(const std::string& kind, double length, double walls, json extra,
            const std::vector<std::pair<std::string, double>>& marks) {
    Piece p{kind, at_, json::array()};
    const double drop = kSlope * length;
    p.colliders.push_back(
        {{"shape", "ramp"}, {"length", r4(length)}, {"width", kTrackWidth}, {"drop", r4(drop)}, {"walls", walls}});
    for (auto& e : extra) p.colliders.push_back(std::move(e));
    for (const auto& [name, d] : marks)
      out_.marks.push_back(
          {name == "cp" ? "cp" + std::to_string(++cp_) : name, {world(at_, 0, -kSlope * d, d), at_.heading}});
    std::vector<Point> line;
    for (double d = 0; d <= length + 1e-9; d += 1) line.push_back(world(at_, 0, -kSlope * d, d));
    at_.at = world(at_, 0, -drop, length);
    finish(std::move(p), std::move(line));
  }

  void chute(const std::string& kind, double radius, double angle, double drop, double walls) {
    Piece p{kind, at_, json::array()};
    p.colliders.push_back({{"shape", "chute"},
                           {"radius", r4(radius)},
                           {"angle", r4(angle)},
                           {"width", kTrackWidth},
                           {"drop", r4(drop)},
                           {"walls", walls}});
    const double side = angle > 0 ? 1 : -1;
    std::vector<Point> line;
    const int steps = static_cast<int>(std::ceil(std::fabs(angle) / 10));
    for (int i = 0; i <= steps; ++i) {
      const double a = radians(std::fabs(angle)) * i / steps;
      line.push_back(world(at_, side * radius * (1 - std::cos(a)), -drop * i / steps, radius * std::sin(a)));
    }
    at_.at = line.back();
    at_.heading = std::remainder(at_.heading + angle, 360.0);  // a spiral ends heading as it began
    finish(std::move(p), std::move(line));
  }

  void finish(Piece p, std::vector<Point> line) {
    out_.pieces.push_back(std::move(p));
    samples_.push_back(std::move(line));
    out_.lowest = std::min(out_.lowest, at_.at[1]);
  }

  // A piece near one before the piece just before it, and not well below it.
  bool clashes() const {
    for (std::size_t j = 2; j < samples_.size(); ++j)
      for (std::size_t i = 0; i + 1 < j; ++i)
        for (const Point& q : samples_[j])
          for (const Point& p : samples_[i])
            if (std::hypot(p[0] - q[0], p[2] - q[2]) < kApart && p[1] - q[1] < kClearance) return true;
    return false;
  }

  RandomBits bits_;
  Pose from_;
  Pose at_;
  int cp_ = 0;
  TrackLayout out_;
  std::vector<std::vector<Point>> samples_;
};

}  // namespace

int TrackLayout::checkpoints() const {
  int n = 0;
  for (const Mark& m : marks) n += m.name.starts_with("cp");
  return n;
}

const Mark* TrackLayout::mark(const std::string& name) const {
  for (const Mark& m : marks)
    if (m.name == name) return &m;
  return nullptr;
}

TrackLayout drawLayout(std::uint64_t seed, Pose from) { return Drawer(seed, from).draw(); }

}  // namespace engine::content
