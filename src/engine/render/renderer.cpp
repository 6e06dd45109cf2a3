/*
 * Draws a frame in layers into a target of its own: the 3D view, then tags, then the UI, with a
 * resolve at the end. A list's snapshot is itself a small scene, so it goes through the same
 * drawScene first, into a separate target, and ends as a texture the UI can show. Both scenes
 * share one planner and one instance buffer, so one must be finished before the other starts.
 */
#include "engine/render/renderer.h"

#include "engine/render/batches.h"
#include "engine/render/font_file.h"
#include "engine/render/smoothing.h"
#include "engine/render/target.h"
#include "engine/render/ui_pass.h"
#include "engine/render/world_text.h"

namespace engine::render {

namespace {
constexpr int kMostSnapshotSide = 2048;  // a panel's picture, never a screen's

// May return null, and the renderer then runs without labels. The message comes from whichever
// step failed: when the system lookup finds no file, load is not tried and the lookup's error
// stands.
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

  // The 3D view of list into target, smoothed where the target smooths; returns the view.
  View drawScene(const DrawList& list, RenderTarget& target, FrameStats& stats);
  // The list's snapshot into a texture of its own, unless it is the one drawn last.
  void drawSnapshot(const DrawList& list, FrameStats& stats);

  // Members are built in this order: settings first, since the constructor's argument is moved
  // into it and later members read from it, and ui before labels, which takes its glyphs.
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
  std::unique_ptr<RenderTarget> snapshotTarget;  // made for the first snapshot
  PictureTexture snapshotPicture;
  std::weak_ptr<const Snapshot> drawnSnapshot;  // what the texture shows
};

// The order is fixed: collect yields the scene the camera view is worked out from, and order needs
// that view. The instances are uploaded only then, because each batch finds its own by position in
// the buffer.
View Renderer::Impl::drawScene(const DrawList& list, RenderTarget& target, FrameStats& stats) {
  planner.collect(list);
  const View view = cameraView(list.camera, float(target.width()) / float(target.height()), planner.plan().scene);
  planner.order(view);
  const FramePlan& plan = planner.plan();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(plan.instances.size() * sizeof(Instance)), plan.instances.data(),
               GL_STREAM_DRAW);
  const glm::mat4 sun = sunProjection(glm::normalize(toGlm(settings.lighting.toSun)),
                                      shadowed(plan.casters, view, list.camera.given), passes.shadowMapSize());
  passes.shadow(plan, sun, instanceBuffer, stats);
  target.bindForDrawing();
  passes.surfaces(plan, view, sun, settings.lighting, palette, instanceBuffer, stats,
                  [&] { stats.drawCalls += labels.draw(list.labels, view, target.height()); });
  passes.wires(plan, view, instanceBuffer, stats);
  glBindVertexArray(0);
  // Comes before render adds tags and UI, so the filter does not touch them.
  if (target.smoothed()) {
    target.bindResolved();
    smoothing.draw(target.viewTexture(), target.width(), target.height());
    ++stats.drawCalls;
  }
  return view;
}

void Renderer::Impl::drawSnapshot(const DrawList& list, FrameStats& stats) {
  const std::shared_ptr<const Snapshot>& shot = list.snapshot;
  // Compared by identity, not content. A released snapshot locks to null, so a new one that reuses
  // its address is still drawn.
  if (!shot || !shot->scene || drawnSnapshot.lock() == shot) return;
  if (shot->width <= 0 || shot->height <= 0 || shot->width > kMostSnapshotSide || shot->height > kMostSnapshotSide)
    return;
  if (!snapshotTarget) snapshotTarget = std::make_unique<RenderTarget>(settings.samples, settings.smoothing);
  // Drawn at twice its size and filtered down: smooth edges on any rasteriser, once.
  snapshotTarget->resize(2 * shot->width, 2 * shot->height);
  // A 300 x 200 snapshot is drawn at 600 x 400 here, then blitted down to 300 x 200.
  drawScene(*shot->scene, *snapshotTarget, stats);
  snapshotTarget->resolve();
  snapshotPicture.resize(shot->width, shot->height);
  snapshotTarget->blitTo(snapshotPicture.fbo(), shot->width, shot->height);
  // Recorded last, so a snapshot refused above or cut short by an exception does not count as
  // drawn.
  drawnSnapshot = shot;
}

Renderer::Renderer(RenderSettings settings) : impl_(std::make_unique<Impl>(std::move(settings))) {}

Renderer::~Renderer() = default;

FrameStats Renderer::render(const DrawList& list, int width, int height) {
  Impl& m = *impl_;
  FrameStats stats;
  m.drawSnapshot(list, stats);
  m.target.resize(width, height);
  const View view = m.drawScene(list, m.target, stats);
  stats.drawCalls += m.ui.drawTags(list.tags, view.viewProjection, m.target.width(), m.target.height());
  // 0 when the list has no snapshot or drawSnapshot refused it, so the UI is not handed an older
  // picture.
  const GLuint snapshot = list.snapshot && m.drawnSnapshot.lock() == list.snapshot ? m.snapshotPicture.texture() : 0;
  stats.drawCalls += m.ui.draw(list, m.target.width(), m.target.height(), snapshot);
  m.target.resolve();
  return stats;
}

std::vector<std::uint8_t> Renderer::readPixels() const { return impl_->target.readPixels(); }

void Renderer::present(int windowWidth, int windowHeight) const { impl_->target.blitTo(0, windowWidth, windowHeight); }

int Renderer::width() const { return impl_->target.width(); }
int Renderer::height() const { return impl_->target.height(); }
int Renderer::samples() const { return impl_->target.samples(); }
bool Renderer::smoothed() const { return impl_->target.smoothed(); }
// Changes show from the next render, but a snapshot already drawn keeps its old light.
Lighting& Renderer::lighting() { return impl_->settings.lighting; }

}  // namespace engine::render
