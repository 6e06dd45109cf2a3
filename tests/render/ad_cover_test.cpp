// An ad as the player sees it: a full-screen ad covers the window, its kind in white and its
// placement in blue where the screen puts them, a countdown in the corner and then a close
// button there; a tap on the close takes the cover away. A banner shows at its edge.

#include <cmath>
#include <memory>

#include "engine/ads_sdk/network_component.h"
#include "engine/ads_sdk/register.h"
#include "platform/ads_sdk.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

// The thresholds leave room for blended letter edges while keeping the cover's own dark colour
// out.
bool white(Rgb c) { return c.r > 235 && c.g > 235 && c.b > 235; }
// The gap between blue and red keeps white out: 255 passes the first test, but 255 - 255 is not
// above 50.
bool blue(Rgb c) { return c.b > 150 && c.b - c.r > 50; }
const Rgb kCoverRgb{10, 18, 33};

// Runs a simulated ad network inside a scene that holds only a camera and the network, so any
// pixel away from the background colour comes from an ad.
class AdCoverTest : public RenderTest {
 protected:
  static constexpr int kWidth = 480, kHeight = 270;

  void SetUp() override {
    RenderTest::SetUp();
    // A skip or fatal failure in the base SetUp returns only from that function. Without this
    // check the lines below would use a runtime that was never made.
    if (IsSkipped() || HasFatalFailure()) return;
    // Must come before the scene is loaded, since the scene names SimulatedAdNetwork by its class.
    engine::registerAdsSdkComponents(registry);
    // With zero delays a load or a show needs just one frame to take effect. The ad then runs for
    // one second and waits for the player's tap to close.
    scene(camera() + R"(, {"name": "net", "components": [{"class": "SimulatedAdNetwork", "fields": {
        "initDelay": 0, "loadDelay": 0, "showDelay": 0, "viewSeconds": 1, "playerCloses": true}}]})");
    // The window has the same size as the pictures, so an element's rectangle can be used directly
    // as pixel coordinates.
    rt->setWindowSize(kWidth, kHeight);
    auto* c = dynamic_cast<engine::ads_sdk::SimulatedAdNetwork*>(rt->findComponent("SimulatedAdNetwork"));
    ASSERT_NE(c, nullptr);
    network = c->network();
  }

  // The result points into s.elements, so it is good only while that Screen lives and is not
  // assigned again. Null when no element has the path.
  const engine::ui::Element* element(const engine::ui::Screen& s, const std::string& path) {
    for (const engine::ui::Element& e : s.elements)
      if (e.path == path) return &e;
    return nullptr;
  }

  // Pixels that match, inside the rectangle (and the pixels its edges cut) and outside it.
  template <class Match>
  static std::pair<int, int> count(const Picture& p, const engine::ui::Rect& r, Match match) {
    // Rounds the rectangle outwards to whole pixels: one from x 10.3 to 20.6 becomes 10 to 21.
    // Letters on a cut edge then count as inside, and each pixel is judged by its centre.
    const engine::ui::Rect cut{std::floor(r.x), std::floor(r.y), std::ceil(r.right()) - std::floor(r.x),
                               std::ceil(r.bottom()) - std::floor(r.y)};
    int in = 0, out = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x)
        if (match(p.at(x, y))) ++(cut.contains(float(x) + 0.5f, float(y) + 0.5f) ? in : out);
    return {in, out};
  }

  engine::ads_sdk::SimulatedNetwork* network = nullptr;
};

TEST_F(AdCoverTest, InterstitialCoversTheScreenNamingItsKindAndPlacementThenOffersItsClose) {
  auto ad = network->createInterstitial("sim-inter-9");
  ad->load({});
  rt->frame();
  ad->show();
  rt->frame();
  const std::string path = "ad/Interstitial/sim-inter-9";
  engine::ui::Screen s = rt->screen();
  ASSERT_NE(element(s, path), nullptr) << "the cover is on the screen";
  // Copied by value because s is assigned again further down, which would leave pointers into the
  // old elements dangling.
  const engine::ui::Rect kind = element(s, path + "/kind")->rect, placement = element(s, path + "/placement")->rect;
  const engine::ui::Rect corner = element(s, path + "/time")->rect;
  EXPECT_EQ(element(s, path + "/close"), nullptr) << "no close while its time runs";

  const Picture counting = picture(kWidth, kHeight);
  EXPECT_TRUE(near(counting.atFraction(0.25f, 0.85f), kCoverRgb)) << counting.atFraction(0.25f, 0.85f);
  EXPECT_TRUE(near(counting.atFraction(0.75f, 0.15f), kCoverRgb)) << "the scene is hidden";
  const auto [kindIn, kindOut] = count(counting, kind, white);
  EXPECT_GT(kindIn, 150) << "the kind's letters, white";
  EXPECT_EQ(kindOut, 0);
  const auto [placeIn, placeOut] = count(counting, placement, blue);
  EXPECT_GT(placeIn, 40) << "the placement's letters, blue";
  EXPECT_EQ(placeOut, 0);
  // Uses a looser test than white, as it need only tell the digits from the cover, whose red is
  // 10.
  EXPECT_GT(count(counting, corner, [](Rgb c) { return c.r > 120; }).first, 5) << "the countdown";

  rt->frames(60);  // its second is up
  s = rt->screen();
  const engine::ui::Element* close = element(s, path + "/close");
  ASSERT_NE(close, nullptr);
  EXPECT_EQ(close->rect, corner) << "where the countdown was";
  const Picture closable = picture(kWidth, kHeight);
  const engine::ui::Rect r = close->rect;
  // Samples near two opposite corners of the button, 8% and 92% across, to stay clear of the label
  // in its middle.
  for (const auto& [fx, fy] : {std::pair{0.08f, 0.15f}, std::pair{0.92f, 0.85f}}) {
    const Rgb at = closable.at(int(r.x + fx * r.w), int(r.y + fy * r.h));
    EXPECT_TRUE(near(at, {247, 250, 252}, 3)) << "the close button's face: " << at;
  }
  EXPECT_GT(count(closable, r, [](Rgb c) { return c.r < 150; }).first, 20) << "its dark label";

  // The tap is followed by a frame so that the cover is gone before the next picture is taken.
  rt->tap(r.centre().x, r.centre().y);
  rt->frame();
  const Picture after = picture(kWidth, kHeight);
  EXPECT_TRUE(near(after.atFraction(0.5f, 0.5f), kBackgroundRgb))
      << "the scene again: " << after.atFraction(0.5f, 0.5f);
}

TEST_F(AdCoverTest, BannerShowsAtTheBottomEdgeWithItsPlacement) {
  auto banner = network->createBanner("sim-banner-9", network->portraitAnchoredAdaptiveBannerSizeAtFullWidth(),
                                      platform::ads::BannerAnchor::Bottom);
  banner->load({});
  rt->frame();
  const engine::ui::Screen s = rt->screen();
  const engine::ui::Element* shown = element(s, "ad/Banner/sim-banner-9");
  ASSERT_NE(shown, nullptr);
  const engine::ui::Rect r = shown->rect;
  EXPECT_FLOAT_EQ(r.bottom(), float(kHeight));
  const Picture p = picture(kWidth, kHeight);
  // Two pixels in from the corner, so that a blended edge pixel is not what gets compared.
  EXPECT_TRUE(near(p.at(int(r.x) + 2, int(r.y) + 2), {242, 245, 250}, 3)) << p.at(int(r.x) + 2, int(r.y) + 2);
  // Needs a banner that starts at least three pixels from the left edge, because Picture::at does
  // not check its coordinates.
  EXPECT_TRUE(near(p.at(int(r.x) - 3, int(r.y) + 2), kBackgroundRgb)) << "beside it, the scene";
  EXPECT_TRUE(near(p.at(int(r.centre().x), int(r.y) - 3), kBackgroundRgb)) << "above it, the scene";
  EXPECT_GT(count(p, r, [](Rgb c) { return c.r < 150; }).first, 20) << "its text";
}

}  // namespace
}  // namespace rendertest
