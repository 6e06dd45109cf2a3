// What surfaces look like: flags of stripes, translucency blended back to front, images from
// the images folder and the error for a missing one.

#include <sys/stat.h>

#include <initializer_list>

#include "render_fixture.h"
#include "support/temp_dir.h"

namespace rendertest {
namespace {

bool greenish(Rgb c) { return c.g > 90 && c.g > 2 * c.r + 10 && c.g > 2 * c.b + 10; }
bool bluish(Rgb c) { return c.b > 90 && c.b > 2 * c.r + 10 && c.b > 2 * c.g + 10; }

std::string quad(const std::string& name, float z, const std::string& look, float size = 4) {
  const std::string s = std::to_string(size);
  return R"({"name": ")" + name + R"(", "position": [0, 0, )" + std::to_string(z) +
         R"(], "visual": {"shape": "quad", "size": [)" + s + ", " + s + ", 0], " + look + "}}";
}

const std::string kFlag = R"("colours": ["#ff0000", "#00ff00", "#0000ff"])";

// A colour the picture must show at a place, in fractions of its width and height.
struct Spot {
  bool (*looks)(Rgb);
  const char* colour;
  float x, y;
};

void expectSpots(const Picture& p, std::initializer_list<Spot> spots) {
  for (const Spot& s : spots)
    EXPECT_TRUE(s.looks(p.atFraction(s.x, s.y)))
        << s.colour << " at " << s.x << ", " << s.y << ": " << p.atFraction(s.x, s.y);
}

TEST_F(RenderTest, AVerticalFlagShowsItsFirstColourOnTheLeftAsTheCameraSeesIt) {
  // At 6 units the flag spans about 0.28 to 0.72 of the width.
  scene(camera() + "," + quad("flag", 6, R"("stripes": {"direction": "vertical", )" + kFlag + "}"));
  const Picture p = picture();
  expectSpots(p, {{reddish, "red", 0.35f, 0.5f}, {greenish, "green", 0.5f, 0.5f}, {bluish, "blue", 0.65f, 0.5f}});
}

TEST_F(RenderTest, AFlagAndAPlainQuadSideBySideEachKeepTheirLook) {
  // Same mesh, different programs: neither may be drawn with the other's.
  struct Case {
    bool flagFirst;  // in scene order
  };
  for (const Case c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.flagFirst ? "flag first" : "plain first");
    const std::string flag =
        R"({"name": "flag", "position": [-1.2, 0, 6], "visual": {"shape": "quad", "size": [2, 2, 0],
                                "stripes": {"direction": "vertical", "colours": ["#ff0000", "#0000ff"]}}})";
    const std::string plain =
        R"({"name": "plain", "position": [1.2, 0, 6], "visual": {"shape": "quad", "size": [2, 2, 0],
                                 "colour": "#00ff00"}})";
    scene(camera() + "," + (c.flagFirst ? flag + "," + plain : plain + "," + flag));
    const Picture p = picture();
    expectSpots(p, {{reddish, "red", 0.3f, 0.5f},
                    {bluish, "blue", 0.43f, 0.5f},
                    {greenish, "green", 0.6f, 0.5f},
                    {greenish, "green", 0.7f, 0.5f}});
  }
}

TEST_F(RenderTest, AHorizontalFlagShowsItsFirstColourOnTop) {
  // At 6 units the flag spans about 0.21 to 0.79 of the height.
  scene(camera() + "," + quad("flag", 6, R"("stripes": {"direction": "horizontal", )" + kFlag + "}"));
  const Picture p = picture();
  expectSpots(p, {{reddish, "red", 0.5f, 0.3f}, {greenish, "green", 0.5f, 0.5f}, {bluish, "blue", 0.5f, 0.7f}});
}

TEST_F(RenderTest, AFlagsColourIsItsEmblemInTheUpperHoist) {
  scene(camera() + "," +
        quad("flag", 3,
             R"("colour": "#0000ff", "stripes": {"direction": "horizontal", "colours": ["#ff0000", "#ff0000"]})"));
  const Picture p = picture();
  expectSpots(p, {{bluish, "blue", 0.37f, 0.37f}, {reddish, "red", 0.62f, 0.37f}, {reddish, "red", 0.37f, 0.62f}});
}

TEST_F(RenderTest, AStripedMarbleShowsItsFlagFromTheFront) {
  // The ball spans about 0.26 to 0.74 of the width; its first third of the way round faces left.
  scene(camera() + R"(, {"name": "cze", "position": [0, 0, 4], "visual": {"shape": "sphere", "size": 3,
                          "stripes": {"direction": "vertical", )" +
        kFlag + "}}}");
  const Picture p = picture();
  expectSpots(p, {{reddish, "red", 0.31f, 0.5f}, {greenish, "green", 0.5f, 0.5f}, {bluish, "blue", 0.69f, 0.5f}});
}

// A red quad of alpha 0.5 over an opaque blue one: the pixel is about half of each.
TEST_F(RenderTest, AlphaOneHalfBlendsWithWhatIsBehind) {
  scene(camera() + "," + quad("blue", 5, R"("colour": "#0000ff")", 8));
  const Rgb blue = picture().atFraction(0.5f, 0.5f);
  rt->addScene("red", "{\"objects\": [" + camera() + "," + quad("red", 3, R"("colour": "#ff0000")") + "]}");
  ASSERT_TRUE(rt->start("red"));
  const Rgb red = picture().atFraction(0.5f, 0.5f);
  rt->addScene("both", "{\"objects\": [" + camera() + "," + quad("red", 3, R"("colour": "#ff000080")") + "," +
                           quad("blue", 5, R"("colour": "#0000ff")", 8) + "]}");
  ASSERT_TRUE(rt->start("both"));
  const Rgb mixed = picture().atFraction(0.5f, 0.5f);
  // Blending happens on display values: half of each, give or take the rounding of 0x80.
  EXPECT_NEAR(mixed.r, (red.r + blue.r) / 2, 6) << mixed;
  EXPECT_NEAR(mixed.b, (red.b + blue.b) / 2, 6) << mixed;
}

// Two translucent quads: the nearer one is blended last whatever the scene order, so it
// dominates the pixel.
TEST_F(RenderTest, TranslucentSurfacesBlendBackToFrontWhateverTheSceneOrder) {
  const std::string nearRed = quad("near", 3, R"("colour": "#ff0000b0")");
  const std::string farGreen = quad("far", 5, R"("colour": "#00ff00b0")", 8);
  Rgb seen[2];
  for (int order = 0; order < 2; ++order) {
    const std::string name = "order" + std::to_string(order);
    rt->addScene(name, "{\"objects\": [" + camera() + "," +
                           (order ? nearRed + "," + farGreen : farGreen + "," + nearRed) + "]}");
    ASSERT_TRUE(rt->start(name));
    seen[order] = picture().atFraction(0.5f, 0.5f);
    EXPECT_GT(seen[order].r, seen[order].g) << seen[order];
  }
  EXPECT_TRUE(near(seen[0], seen[1], 1)) << seen[0] << " " << seen[1];
}

TEST_F(RenderTest, ATextureIsAnImageOfTheImagesFolder) {
  testsupport::TempDir dir("marbles-images");
  ASSERT_TRUE(writeQuarters((dir / "tiles.png").string(), 32));  // red, green on top; blue, white below
  engine::render::RenderSettings s;
  s.imagesDir = dir.path();
  s.errors = [this](const std::string& e) { renderErrors.push_back(e); };
  renderer = std::make_unique<engine::render::Renderer>(s);
  scene(camera() + "," + quad("tiles", 6, R"("texture": "tiles")"));
  const Picture p = picture();
  expectSpots(p, {{reddish, "red", 0.4f, 0.35f}, {greenish, "green", 0.6f, 0.35f}, {bluish, "blue", 0.4f, 0.65f}});
  EXPECT_GT(p.atFraction(0.6f, 0.65f).r, 200);
  EXPECT_TRUE(renderErrors.empty());
}

// A flag with an image and stripes shows the image; where the image cannot be read, the stripes.
TEST_F(RenderTest, AFlagsImageWinsOverItsStripesWhichStandInWithoutIt) {
  testsupport::TempDir dir("marbles-images");
  ASSERT_TRUE(writeQuarters((dir / "tiles.png").string(), 32));
  engine::render::RenderSettings s;
  s.imagesDir = dir.path();
  s.errors = [this](const std::string& e) { renderErrors.push_back(e); };
  renderer = std::make_unique<engine::render::Renderer>(s);
  for (const char* name : {"tiles", "missing"}) {
    SCOPED_TRACE(name);
    rt = nullptr;
    engine::RuntimeOptions o = testsupport::captureOptions(log.logs, &registry);
    rt = std::make_unique<engine::Runtime>(std::move(o));
    scene(camera() + "," +
          quad("flag", 6,
               std::string(R"("texture": ")") + name + R"(", "stripes": {"direction": "vertical", )" + kFlag + "}"));
    const Picture p = picture();
    if (std::string(name) == "tiles")
      expectSpots(p, {{reddish, "red", 0.4f, 0.35f}, {greenish, "green", 0.6f, 0.35f}, {bluish, "blue", 0.4f, 0.65f}});
    else
      expectSpots(p, {{reddish, "red", 0.35f, 0.5f}, {greenish, "green", 0.5f, 0.5f}, {bluish, "blue", 0.65f, 0.5f}});
  }
  EXPECT_EQ(renderErrors.size(), 1u);
}

// Grain mottles a floor in world space; without it the floor is one colour.
TEST_F(RenderTest, GrainMottlesAFloorAndItsAbsenceLeavesItFlat) {
  for (const char* grain : {"0", "0.5"}) {
    SCOPED_TRACE(grain);
    rt = nullptr;
    engine::RuntimeOptions o = testsupport::captureOptions(log.logs, &registry);
    rt = std::make_unique<engine::Runtime>(std::move(o));
    scene(R"({"name": "camera", "position": [0, 6, 0], "rotation": [90, 0, 0], "components": [{"class": "Camera"}]},
             {"name": "floor", "visual": {"shape": "plane", "size": [40, 0, 40], "colour": "#70c050", "grain": )" +
          std::string(grain) + "}}");
    const Picture p = picture(64, 64);
    int lo = 255, hi = 0;
    for (int y = 8; y < 56; ++y)
      for (int x = 8; x < 56; ++x) {
        lo = std::min(lo, int(p.at(x, y).g));
        hi = std::max(hi, int(p.at(x, y).g));
      }
    if (std::string(grain) == "0")
      EXPECT_LE(hi - lo, 3);
    else
      EXPECT_GE(hi - lo, 20);
  }
}

TEST_F(RenderTest, AMissingImageIsReportedOnceByNameAndTheColourIsStillDrawn) {
  scene(camera() + "," + quad("sign", 3, R"("colour": "#ff0000", "texture": "nowhere")"));
  const Picture p = picture();
  picture();
  EXPECT_TRUE(reddish(p.atFraction(0.5f, 0.5f)));
  ASSERT_EQ(renderErrors.size(), 1u);
  EXPECT_NE(renderErrors[0].find("image 'nowhere'"), std::string::npos) << renderErrors[0];
  EXPECT_NE(renderErrors[0].find("nowhere.png"), std::string::npos) << renderErrors[0];
}

// What is no regular file is never opened as an image (a FIFO would hang the game): one error
// naming it, and the colour is still drawn.
TEST_F(RenderTest, AnImageThatIsNoRegularFileIsReportedOnceByName) {
  testsupport::TempDir dir("marbles-images");
  ASSERT_EQ(::mkfifo((dir / "pipe.png").c_str(), 0600), 0);
  std::filesystem::create_directory(dir / "folder.png");
  const struct {
    const char* name;
    const char* why;
  } cases[] = {{"pipe", "not a regular file"}, {"folder", "a directory, not a file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    renderErrors.clear();
    engine::render::RenderSettings s;
    s.imagesDir = dir.path();
    s.errors = [this](const std::string& e) { renderErrors.push_back(e); };
    renderer = std::make_unique<engine::render::Renderer>(s);
    scene(camera() + "," + quad("sign", 3, std::string(R"("colour": "#ff0000", "texture": ")") + c.name + "\""));
    const Picture p = picture();
    picture();
    EXPECT_TRUE(reddish(p.atFraction(0.5f, 0.5f)));
    ASSERT_EQ(renderErrors.size(), 1u);
    EXPECT_EQ(renderErrors[0], std::string("image '") + c.name + "': cannot read " +
                                   (dir / (std::string(c.name) + ".png")).string() + " (" + c.why + ")");
  }
}

TEST_F(RenderTest, AnImageNameWithAPathIsRefused) {
  scene(camera() + "," + quad("sign", 3, R"("colour": "#ff0000", "texture": "../secret")"));
  picture();
  ASSERT_EQ(renderErrors.size(), 1u);
  EXPECT_NE(renderErrors[0].find("without a path"), std::string::npos) << renderErrors[0];
}

TEST_F(RenderTest, AFullyTransparentColourDrawsNothing) {
  scene(camera() + "," + quad("glass", 3, R"("colour": "#ff000000")"));
  EXPECT_TRUE(near(picture().atFraction(0.5f, 0.5f), kBackgroundRgb));
}

}  // namespace
}  // namespace rendertest
