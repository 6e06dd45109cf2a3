// Telling a software rasteriser from a GPU by the context's renderer string, and what the
// renderer then does about multisampling.

#include <gtest/gtest.h>

#include "engine/render/rasteriser.h"
#include "render_fixture.h"

namespace rendertest {
namespace {

// The name can sit deep inside a longer string, as SwiftShader does within ANGLE's. "LLVM" alone
// decides nothing: the llvmpipe and the Radeon strings both contain it, and only the first is
// software.
TEST(Rasteriser, SoftwareRenderersAreKnownByTheirNames) {
  struct Case {
    const char* renderer;
    bool software;
  };
  const Case cases[] = {
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Google SwiftShader", true},
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)", true},
      {"Software Rasterizer", true},
      {"Apple Software Renderer", true},
      {"GDI Generic", true},
      {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
      {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6)", false},
      {"Adreno (TM) 640", false},
      {"Mali-G78", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::render::softwareRasteriser(c.renderer), c.software) << c.renderer;
}

TEST_F(RenderTest, MultisamplingIsLeftOffOnASoftwareRasteriserUnlessAskedFor) {
  struct Case {
    int wanted;
    bool multisampled;
  };
  const bool software = engine::render::currentContextIsSoftware();
  // Only the automatic setting depends on the rasteriser. An explicit 4 turns multisampling on
  // even in software, and 0 turns it off even on a GPU.
  const Case cases[] = {{engine::render::kAutoSamples, !software}, {4, true}, {0, false}};
  for (const Case& c : cases) {
    engine::render::RenderSettings s;
    s.samples = c.wanted;
    engine::render::Renderer r(s);
    GLint offered = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &offered);
    SCOPED_TRACE(testing::Message() << "wanted " << c.wanted << ", offered " << offered);
    // A driver that offers fewer than 2 samples cannot multisample, so with 4 wanted and 1 offered
    // the renderer must report none. The exact number of samples is left open.
    EXPECT_EQ(r.samples() > 0, c.multisampled && offered >= 2);
  }
}

}  // namespace
}  // namespace rendertest
