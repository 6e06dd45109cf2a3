#include "track_pictures.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/host/log_sink.h"
#include "engine/physics/euler.h"
#include "engine/runtime/pose_math.h"
#include "engine/render/screenshot.h"
#include "game/register_game.h"

namespace player {

namespace {

constexpr float kPitch = 30, kDistance = 1.35f;  // degrees down; times the way's half extent
constexpr float kBottomShade = 0.7f;             // the share of light taken at the bottom edge
constexpr float kFieldOfView = 32;               // vertical, degrees: about 90 across the picture

std::string textKey(const std::string& text) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (const unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

// The whole way from the side, a little above: the track runs across the wide picture, from
// its start to its finish.
engine::physics::Pose sideView(const std::vector<engine::physics::TrackLine>& lines) {
  platform::Vec3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
  for (const auto& line : lines)
    for (const platform::Vec3& p : line.points) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  const platform::Vec3 first = lines.front().points.front(), last = lines.back().points.back();
  const float heading = std::atan2(last.x - first.x, last.z - first.z) * 180 / 3.14159265f;
  const engine::physics::Quat look = engine::physics::fromEulerDegrees({kPitch, heading - 90, 0});
  const platform::Vec3 centre{(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2};
  const platform::Vec3 half{(hi.x - lo.x) / 2, (hi.y - lo.y) / 2, (hi.z - lo.z) / 2};
  const float reach = std::sqrt(half.x * half.x + half.y * half.y + half.z * half.z) * kDistance;
  const platform::Vec3 ahead = engine::posemath::rotate(look, {0, 0, 1});
  return {{centre.x - ahead.x * reach, centre.y - ahead.y * reach, centre.z - ahead.z * reach}, look};
}

// Darkens the picture's lower part towards its bottom edge, where the tile writes its name in
// white.
void shadeBottom(std::vector<std::uint8_t>& rgba, int width, int height) {
  const int from = height * 3 / 5;
  for (int y = from; y < height; ++y) {
    const float keep = 1 - kBottomShade * float(y - from) / float(height - from);
    for (std::size_t i = std::size_t(y) * width * 4, end = i + std::size_t(width) * 4; i < end; i += 4)
      for (std::size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<std::uint8_t>(rgba[i + c] * keep);
  }
}

}  // namespace

std::string TrackPictures::find(std::string_view scene) {
  if (const auto it = names_.find(scene); it != names_.end()) return it->second;
  wanted_.emplace(scene);
  return "";
}

void TrackPictures::drawWanted(engine::render::Renderer& r, engine::Runtime& main) {
  if (wanted_.empty()) return;
  for (const std::string& scene : wanted_) {
    const std::string name = draw(r, scene);
    // A seed's track not made yet is asked again later; anything else is drawn once.
    if (!name.empty() || !scene.starts_with("Seed")) names_[scene] = name;
  }
  wanted_.clear();
  platform::installHost(&main);
}

std::string TrackPictures::draw(engine::render::Renderer& r, const std::string& scene) {
  const std::string text = text_(scene);
  if (text.empty() || dir_.empty()) return "";
  const std::string name = "track-" + scene + "-" + textKey(text);
  const std::filesystem::path file = dir_ / (name + ".png");
  std::error_code ec;
  if (std::filesystem::exists(file, ec)) return name;
  std::filesystem::create_directories(dir_, ec);
  platform::Registry registry;
  marbles::registerGame(registry);
  engine::RuntimeOptions o;
  o.registry = &registry;
  o.log = [](platform::LogLevel, std::string_view) {};  // a picture's run has nothing to say
  engine::Runtime rt(std::move(o));
  rt.addScene(scene, text);
  if (!rt.start(scene)) return "";
  rt.frames(kFrames);
  engine::DrawList list;
  rt.fillDrawList(list);
  list.screen.clear();  // the track, not its controls
  list.tags.clear();
  if (const auto lines = rt.trackLines(); !lines.empty() && !lines.front().points.empty()) {
    list.camera.pose = sideView(lines);
    list.camera.fieldOfView = kFieldOfView;
  }
  r.render(list, kWidth, kHeight);
  std::string error;
  std::vector<std::uint8_t> pixels = r.readPixels();
  shadeBottom(pixels, kWidth, kHeight);
  if (!engine::render::writePng(file, kWidth, kHeight, pixels, error)) {
    engine::writeStderrLine(platform::LogLevel::Warning, "track picture not kept: " + error);
    return "";
  }
  return name;
}

}  // namespace player
