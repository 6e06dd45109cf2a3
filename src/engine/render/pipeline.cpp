/*
 * Turns a Pipeline record into GL calls, leaving out those whose state the last record already
 * set. Without a last record it sets everything, including the fixed state that records do not
 * carry.
 */
#include "engine/render/pipeline.h"

namespace engine::render {

namespace {

void toggle(GLenum capability, bool on) { on ? glEnable(capability) : glDisable(capability); }

}  // namespace

void PipelineApplier::apply(const Pipeline& p) {
  const bool all = !last_;
  if (all) {  // what no record changes
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    glDepthFunc(GL_LEQUAL);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glPolygonOffset(1.5f, 3.0f);
  } else if (*last_ == p) {
    return;
  }
  // On a first apply this only stands in for a last record: all is true and forces each setting
  // through.
  const Pipeline& was = all ? p : *last_;
  if (all || was.program != p.program) p.program->use();
  if (all || was.blend != p.blend) toggle(GL_BLEND, p.blend);
  if (all || was.depthTest != p.depthTest) toggle(GL_DEPTH_TEST, p.depthTest);
  if (all || was.depthWrite != p.depthWrite) glDepthMask(p.depthWrite ? GL_TRUE : GL_FALSE);
  if (all || was.cull != p.cull) toggle(GL_CULL_FACE, p.cull);
  if (all || was.depthOffset != p.depthOffset) toggle(GL_POLYGON_OFFSET_FILL, p.depthOffset);
  if (all || was.scissor != p.scissor) {
    // Width 0 leaves the old rectangle in GL, unused until a record with a width sets its own.
    toggle(GL_SCISSOR_TEST, p.scissor[2] > 0);
    if (p.scissor[2] > 0) glScissor(p.scissor[0], p.scissor[1], p.scissor[2], p.scissor[3]);
  }
  last_ = p;
}

}  // namespace engine::render
