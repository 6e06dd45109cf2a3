#include "engine/render/renderer.h"

#include "engine/render/batches.h"
#include "engine/render/font_file.h"
#include "engine/render/smoothing.h"
#include "engine/render/target.h"
#include "engine/render/ui_pass.h"
#include "engine/render/world_text.h"

namespace engine::render {

namespace {
std::unique_ptr<FontFace> loadFont(const RenderSettings& s) {
  std::string error;
  const std::filesystem::path file = s.fontFile.empty() ? systemFontFile(kLabelFontFamily, error) : s.fontFile;
  std::unique_ptr<FontFace> face = file.empty() ? nullptr : FontFace::load(file, error);
  if (!face && s.errors) s.errors(error + "; labels are not drawn");
  return face;
}
}  // namespace

struct Renderer::Impl {
  explicit Impl(RenderSettings s)
      : settings(std::move(s)),
        images(settings.imagesDir, settings.errors, settings.picturesDir),
        target(settings.samples, settings.smoothing),
        passes(settings.shadowMapSize),
        planner(meshes, palette, images),
        ui(loadFont(settings), &images),
        labels(ui.glyphs()) {
    glGenBuffers(1, &instanceBuffer);
  }
  ~Impl() { glDeleteBuffers(1, &instanceBuffer); }

  RenderSettings settings;
  MeshCache meshes;
  StripePalette palette;
  ImageLibrary images;
  RenderTarget target;
  Passes passes;
  FramePlanner planner;
  UiPass ui;
  WorldTextPass labels;
  SmoothingPass smoothing;
  GLuint instanceBuffer = 0;
};

Renderer::Renderer(RenderSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}

Renderer::~Renderer() = default;

FrameStats Renderer::render(const DrawList& list, int width, int height) {
  Impl& m = *impl_;
  FrameStats stats;
  m.target.resize(width, height);
  m.planner.collect(list);
  const View view = cameraView(list.camera, float(m.target.width()) / float(m.target.height()), m.planner.plan().scene);
  m.planner.order(view);
  const FramePlan& plan = m.planner.plan();
  glBindBuffer(GL_ARRAY_BUFFER, m.instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan.instances.size() * sizeof(Instance)), plan.instances.data(),
               GL_STREAM_DRAW);
  const glm::mat4 sun = sunProjection(glm::normalize(toGlm(m.settings.lighting.toSun)),
                                      shadowed(plan.casters, view, list.camera.given), m.passes.shadowMapSize());
  m.passes.shadow(plan, sun, m.instanceBuffer, stats);
  m.target.bindForDrawing();
  m.passes.surfaces(plan, view, sun, m.settings.lighting, m.palette, m.instanceBuffer, stats,
                    [&] { stats.drawCalls += m.labels.draw(list.labels, view, m.target.height()); });
  m.passes.wires(plan, view, m.instanceBuffer, stats);
  glBindVertexArray(0);
  if (m.target.smoothed()) {
    m.target.bindResolved();
    m.smoothing.draw(m.target.viewTexture(), m.target.width(), m.target.height());
    ++stats.drawCalls;
  }
  stats.drawCalls += m.ui.drawTags(list.tags, view.viewProjection, m.target.width(), m.target.height());
  stats.drawCalls += m.ui.draw(list, m.target.width(), m.target.height());
  m.target.resolve();
  return stats;
}

std::vector<std::uint8_t> Renderer::readPixels() const { return impl_->target.readPixels(); }

void Renderer::present(int windowWidth, int windowHeight) const { impl_->target.blitTo(0, windowWidth, windowHeight); }

int Renderer::width() const { return impl_->target.width(); }
int Renderer::height() const { return impl_->target.height(); }
int Renderer::samples() const { return impl_->target.samples(); }
bool Renderer::smoothed() const { return impl_->target.smoothed(); }
Lighting& Renderer::lighting() { return impl_->settings.lighting; }

}  // namespace engine::render
