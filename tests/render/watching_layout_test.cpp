// Watching a race on a monitor, a laptop and a phone held upright: on every frame from the
// start until the podium is full, the interface leaves most of the picture to the race, and
// until the winner finishes, the leader is never under any of it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/watch/race_watch.h"
#include "scene/game_scenes_support.h"

namespace {

struct Shape {
  int width, height;
  double mostCovered;  // of the window
};

constexpr Shape kShapes[] = {{1920, 1080, 0.10}, {1280, 720, 0.10}, {1080, 2340, 0.15}};

// What draws something: an image or a button, or text.
std::vector<engine::ScreenItem> drawn(const engine::DrawList& list) {
  std::vector<engine::ScreenItem> out;
  for (const engine::ScreenItem& s : list.screen)
    if ((s.hasImage || (s.hasText && !s.text.text.empty())) && s.w > 0 && s.h > 0) out.push_back(s);
  return out;
}

// The area of the union of the rectangles, exactly: over the grid of their edges.
double coveredArea(const std::vector<engine::ScreenItem>& items) {
  std::vector<float> xs, ys;
  for (const auto& s : items) {
    xs.insert(xs.end(), {s.x, s.x + s.w});
    ys.insert(ys.end(), {s.y, s.y + s.h});
  }
  std::sort(xs.begin(), xs.end());
  std::sort(ys.begin(), ys.end());
  double area = 0;
  for (std::size_t i = 0; i + 1 < xs.size(); ++i)
    for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
      const float cx = (xs[i] + xs[i + 1]) / 2, cy = (ys[j] + ys[j + 1]) / 2;
      for (const auto& s : items)
        if (cx >= s.x && cx < s.x + s.w && cy >= s.y && cy < s.y + s.h) {
          area += double(xs[i + 1] - xs[i]) * double(ys[j + 1] - ys[j]);
          break;
        }
    }
  return area;
}

struct Seen {
  double mostCovered = 0;
  int mostCoveredAt = 0, frames = 0;
  int framesLeaderUnder = 0, framesLeaderSeen = 0;
  std::string firstUnder;
};

// One race watched in a window of the shape: the screen is laid out as each frame leaves it.
Seen watch(const char* track, const Shape& s) {
  Seen seen;
  gamescenes::Game g(5, true);    // the start control presses itself
  g.rt->store().SetInt("t_", 1);  // in a tournament: its controls show
  if (!g.rt->start(track)) return seen;
  g.rt->setWindowSize(s.width, s.height);
  engine::DrawList list;
  bool started = false;
  for (int f = 0; f < 60 * 90; ++f) {
    if (f == 1) g.watch->pick("ita");  // a pick, so that its line and its row show too
    g.rt->frame();
    const engine::watch::RaceWatch& w = *g.watch;
    if (!w.started()) continue;
    if (!started) {  // the pick row closes with the start and is gone a frame later
      started = true;
      continue;
    }
    const auto& order = w.order();
    if (order.size() < 3 || order.racer(order.order()[2]).place != 0) break;  // the podium is full
    const engine::watch::RacerState& leader = order.racer(order.order().front());
    g.rt->fillDrawList(list);
    const auto items = drawn(list);
    const double covered = coveredArea(items) / (double(s.width) * double(s.height));
    ++seen.frames;
    if (covered > seen.mostCovered) seen.mostCovered = covered, seen.mostCoveredAt = f;
    if (leader.place != 0) continue;  // the winner is in: nobody leads any more
    const auto tag = std::find_if(list.tags.begin(), list.tags.end(),
                                  [&](const engine::NameTag& t) { return t.text == leader.code; });
    if (tag == list.tags.end()) continue;
    const engine::render::View v = engine::render::cameraView(list.camera, float(s.width) / float(s.height),
                                                              engine::render::Bounds{});
    // The marble's centre, a radius below the top its tag is on.
    const glm::vec4 clip = v.viewProjection * glm::vec4(tag->position.x, tag->position.y - 0.25f, tag->position.z, 1);
    if (clip.w <= 0) continue;
    const float x = (clip.x / clip.w * 0.5f + 0.5f) * float(s.width);
    const float y = (0.5f - clip.y / clip.w * 0.5f) * float(s.height);
    if (x < 0 || y < 0 || x >= float(s.width) || y >= float(s.height)) continue;
    ++seen.framesLeaderSeen;
    for (const auto& item : items)
      if (x >= item.x && x < item.x + item.w && y >= item.y && y < item.y + item.h) {
        if (seen.framesLeaderUnder++ == 0)
          seen.firstUnder = "frame " + std::to_string(f) + ": " + leader.code + " under '" + item.text.text + "' at " +
                            std::to_string(int(item.x)) + "," + std::to_string(int(item.y));
        break;
      }
  }
  return seen;
}

TEST(WatchingLayout, TheRaceStaysInViewAndTheLeaderIsNeverUnderAPanel) {
  for (const char* track : {"Track1", "Track2", "Track3"})
    for (const Shape& s : kShapes) {
      SCOPED_TRACE(std::string(track) + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
      const Seen seen = watch(track, s);
      ASSERT_GT(seen.frames, 0) << "no race";
      EXPECT_LE(seen.mostCovered, s.mostCovered)
          << "at frame " << seen.mostCoveredAt << " of " << seen.frames << " of the race";
      EXPECT_GT(seen.framesLeaderSeen, 0);
      EXPECT_EQ(seen.framesLeaderUnder, 0) << seen.firstUnder;
    }
}

}  // namespace
