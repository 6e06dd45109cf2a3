// Every scene of the game makes a picture: at its start and ten seconds later, something is
// drawn and the picture is not one colour.

#include <set>

#include "render_fixture.h"
#include "scene/game_scenes_support.h"

namespace rendertest {
namespace {

struct Look {
  int colours = 0;          // distinct colours, quantised
  double largestShare = 0;  // of the most common colour
};

Look lookAt(const Picture& p) {
  std::map<int, int> counts;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const Rgb c = p.at(x, y);
      ++counts[(c.r / 8) << 10 | (c.g / 8) << 5 | (c.b / 8)];
    }
  int most = 0;
  for (auto [colour, n] : counts) most = std::max(most, n);
  return {int(counts.size()), double(most) / double(p.width * p.height)};
}

TEST_F(RenderTest, EveryGameSceneMakesAPictureAtItsStartAndLater) {
  for (const char* name : {"Menu", "Track1", "Track2", "Track3", "Standings"}) {
    SCOPED_TRACE(name);
    gamescenes::Game game(3);
    ASSERT_TRUE(game.rt->start(name));
    for (int frames : {1, 600}) {
      SCOPED_TRACE(frames);
      game.rt->frames(frames == 1 ? 1 : frames - 1);
      game.rt->fillDrawList(list);
      list.screen.clear();  // the 3D view alone: the Menu's loading cover hides it at first
      stats = renderer->render(list, 160, 90);
      const Picture p{160, 90, renderer->readPixels()};
      if (const char* dir = std::getenv("MARBLES_SAVE_PICTURES")) {
        std::string error;
        engine::render::writePng(std::string(dir) + "/" + name + "-" + std::to_string(frames) + ".png", p.width,
                                 p.height, p.rgba, error);
      }
      EXPECT_FALSE(list.items.empty());
      const Look look = lookAt(p);
      EXPECT_GT(look.colours, 20);
      EXPECT_LT(look.largestShare, 0.9);
    }
  }
}

}  // namespace
}  // namespace rendertest
