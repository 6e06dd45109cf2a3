// The side list of the race order: each row shows its place's racer, name and flag, and is
// looked at again only when the order, a place or the racer followed changes, or while a row
// could not yet take its racer's flag. The clock stands still here, so nothing moves but what
// a step moves. The list draws, as a frame step, the order measured at the end of the frame
// before: a change shows in the frame after the one that made it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "watch_fixture.h"

namespace {

using platform::Colour;
using platform::Vec3;

std::string row(int k) {
  const std::string n = std::to_string(k);
  return R"({"name": "row)" + n + R"(", "children": [
      {"name": "flag", "visual": {"shape": "quad", "colour": "#000000"}},
      {"name": "name", "components": [{"class": "Label"}, {"class": "Image"}]}]})";
}

std::string marble(const std::string& code, float z, const std::string& colour) {
  return R"({"name": ")" + code + R"(", "position": [0, 0.26, )" + std::to_string(z) +
         R"(], "visual": {"shape": "sphere", "size": 0.5, "colour": ")" + colour +
         R"("}, "physics": {"kind": "dynamic", "colliders": [{"shape": "sphere", "radius": 0.25}]}})";
}

class OrderListTest : public watchtest::WatchTest {
 protected:
  void SetUp() override {
    startScene("List", R"({"objects": [
      {"name": "track", "physics": {"kind": "static", "colliders": [
        {"shape": "ramp", "length": 20, "width": 6, "drop": 0, "walls": 1}]}},
      {"name": "order", "components": [{"class": "OrderList"}], "children": [)" +
                           row(1) + "," + row(2) + "," + row(3) + R"(]},
      )" + marble("a", 9, "#ff0000") +
                           "," + marble("b", 6, "#00ff00") + "," + marble("c", 3, "#0000ff") + R"(]})");
    rt->setTimeScale(0);
    rt->frames(2);
  }
  platform::Object part(int k, const char* what) const {
    return rt->findByName("order")->descendant("row" + std::to_string(k) + "/" + what);
  }
  std::string text(int k) const { return part(k, "name")->find<platform::Label>()->text(); }
  Colour flag(int k) const { return rt->visual(part(k, "flag"))->colour; }
};

bool same(Colour a, Colour b) { return a.r == b.r && a.g == b.g && a.b == b.b; }
const Colour kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1}, kWhite{1, 1, 1, 1}, kYellow{1, 1, 0, 1};

TEST_F(OrderListTest, EveryChangeTheRowsShowReachesThemAFrameLater) {
  struct Step {
    const char* what;
    std::function<void()> act;
    std::vector<std::string> texts;
    std::vector<Colour> flags;
  };
  auto put = [this](const char* code, float z) {
    const Vec3 p = rt->findByName(code)->position();
    rt->findByName(code)->setPosition({p.x, p.y, z});
  };
  auto look = [this](platform::Object o, Colour colour) {
    engine::scene::Visual v;
    v.shape = engine::scene::VisualShape::Sphere;
    v.colour = colour;
    v.hasColour = true;
    rt->setVisual(o, v);
  };
  platform::Object made;  // the latest object named c made by a step
  const std::vector<Step> steps = {
      {"as they stand", [] {}, {"1. a", "2. b", "3. c"}, {kRed, kGreen, kBlue}},
      {"c put in front", [&] { put("c", 12); }, {"1. c", "2. a", "3. b"}, {kBlue, kRed, kGreen}},
      {"nothing moves", [] {}, {"1. c", "2. a", "3. b"}, {kBlue, kRed, kGreen}},
      {"c gone drops to the end, out, with its flag",
       [&] { rt->findByName("c")->destroy(); },
       {"1. a", "2. b", "3. c  out"},
       {kRed, kGreen, kBlue}},
      {"b passes a", [&] { put("b", 14); }, {"1. b", "2. a", "3. c  out"}, {kGreen, kRed, kBlue}},
      {"nothing moves while c is gone", [] {}, {"1. b", "2. a", "3. c  out"}, {kGreen, kRed, kBlue}},
      // The gone go by the progress they had: c, further on, moves up a row and its new row
      // still shows c's flag, as it was when c was there; a's row takes a's kept flag.
      {"a gone", [&] { rt->findByName("a")->destroy(); }, {"1. b", "2. c  out", "3. a  out"}, {kGreen, kBlue, kRed}},
      {"an object named c appears, in c's row with the order unchanged",
       [&] { look(made = rt->createObject("c"), kWhite); },
       {"1. b", "2. c  out", "3. a  out"},
       {kGreen, kWhite, kRed}},
      {"an a made switched off is not there",
       [&] {
         look(made = rt->createObject("a"), kYellow);
         made->setActive(false);
       },
       {"1. b", "2. c  out", "3. a  out"},
       {kGreen, kWhite, kRed}},
      {"that a switched on",
       [&] { made->setActive(true); },
       {"1. b", "2. c  out", "3. a  out"},
       {kGreen, kWhite, kYellow}},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    rt->frames(2);
    for (int k = 1; k <= 3; ++k) {
      EXPECT_EQ(text(k), s.texts[std::size_t(k - 1)]) << "row " << k;
      EXPECT_TRUE(same(flag(k), s.flags[std::size_t(k - 1)])) << "row " << k;
    }
  }
}

}  // namespace
