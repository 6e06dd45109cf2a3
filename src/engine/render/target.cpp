/*
 * Owns the GL framebuffers a frame passes through. RenderTarget settles on one of three layouts
 * when built: multisampled with a resolve buffer, a texture with a plain buffer for the smoothing
 * pass, or one plain buffer alone. resize creates the buffers and so comes before any drawing; the
 * view then goes into drawFbo_, resolve or the smoothing pass fills resolveFbo_, and readPixels
 * and blitTo read the last buffer of that chain. PictureTexture and ShadowMap each pair one
 * texture with its framebuffer.
 */
#include "engine/render/target.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/render/rasteriser.h"

namespace engine::render {

namespace {

// Looks at the framebuffer bound at the moment, so callers attach everything before they call it.
void checkComplete(const char* what) {
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE)
    throw RenderError(std::string(what) + " framebuffer incomplete (status 0x" + std::to_string(status) + ")");
}

// The most samples up to wanted that the context offers for RGBA8 and 24-bit depth. Left to
// the renderer: 4x on a GPU, none on a software rasteriser, where it would cost more than the
// rest of the frame together.
int offeredSamples(int wanted) {
  if (wanted == kAutoSamples) wanted = currentContextIsSoftware() ? 0 : 4;
  // A single sample is no multisampling, so it takes the plain path too.
  if (wanted <= 1) return 0;
  GLint max = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max);
  // GL lists the supported counts in descending order, so asking for one value gives the highest.
  // Wanting 8 where both limits are 4 ends with 4.
  GLint colour = 0;
  glGetInternalformativ(GL_RENDERBUFFER, GL_RGBA8, GL_SAMPLES, 1, &colour);
  const int n = std::min({wanted, int(max), int(colour)});
  return n >= 2 ? n : 0;
}

// The bound 2D texture: filtered linearly, clamped at its edges.
void filteredClamped() {
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace

// samples_ is declared before smoothed_, so it is already set when read here. Granted
// multisampling rules smoothing out, even when smoothing was asked for outright.
RenderTarget::RenderTarget(int wantedSamples, int wantedSmoothing)
    : samples_(offeredSamples(wantedSamples)),
      smoothed_(samples_ == 0 &&
                (wantedSmoothing == kAutoSmoothing ? !currentContextIsSoftware() : wantedSmoothing > 0)) {}

RenderTarget::~RenderTarget() { release(); }

// GL ignores the name 0 when deleting, so this suits each layout as well as a target that was
// never sized. Zeroing the names makes a second call harmless.
void RenderTarget::release() {
  const GLuint fbos[] = {drawFbo_, resolveFbo_};
  const GLuint rbs[] = {colour_, depth_, resolved_};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(3, rbs);
  glDeleteTextures(1, &viewTexture_);
  drawFbo_ = resolveFbo_ = colour_ = depth_ = resolved_ = viewTexture_ = 0;
}

void RenderTarget::resize(int width, int height) {
  // Storage with a zero side would leave the framebuffer incomplete.
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_ && drawFbo_) return;
  release();
  width_ = width;
  height_ = height;
  auto storage = [&](GLuint& rb, GLenum format, int samples) {
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (samples > 0)
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, width, height);
    else
      glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
  };
  glGenFramebuffers(1, &drawFbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  // The smoothing shader samples the drawn view, which a renderbuffer does not allow; hence the
  // texture in that layout.
  if (!smoothed_) {
    storage(colour_, GL_RGBA8, samples_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  } else {
    glGenTextures(1, &viewTexture_);
    glBindTexture(GL_TEXTURE_2D, viewTexture_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    filteredClamped();
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, viewTexture_, 0);
  }
  // Depth takes the same sample count as colour, since a framebuffer with mixed counts is
  // incomplete.
  storage(depth_, GL_DEPTH_COMPONENT24, samples_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  checkComplete("frame");
  // In the plain layout resolveFbo_ stays 0, which readPixels and blitTo take as the sign to read
  // drawFbo_ itself. The second buffer has no depth, so nothing drawn there can be depth tested.
  if (samples_ > 0 || smoothed_) {
    glGenFramebuffers(1, &resolveFbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
    storage(resolved_, GL_RGBA8, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, resolved_);
    checkComplete("resolve");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void RenderTarget::bindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, drawFbo_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::bindResolved() const {
  glBindFramebuffer(GL_FRAMEBUFFER, resolveFbo_);
  glViewport(0, 0, width_, height_);
}

// Without multisampling there is nothing to average: the view is either final already or goes
// through the smoothing pass. The two rectangles must match, because GL ES refuses to scale a
// multisampled blit.
void RenderTarget::resolve() const {
  if (samples_ == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> RenderTarget::readPixels() const {
  std::vector<std::uint8_t> pixels(std::size_t(width_) * std::size_t(height_) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_ ? resolveFbo_ : drawFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL's rows start at the bottom; pictures start at the top.
  const std::size_t row = std::size_t(width_) * 4;
  std::vector<std::uint8_t> swap(row);
  // Swaps rows from the outside in: of 5 rows, 0 trades with 4 and 1 with 3, while row 2 stays.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = pixels.data() + std::size_t(y) * row;
    std::uint8_t* b = pixels.data() + std::size_t(height_ - 1 - y) * row;
    std::memcpy(swap.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, swap.data(), row);
  }
  return pixels;
}

void RenderTarget::blitTo(GLuint fbo, int width, int height) const {
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_ ? resolveFbo_ : drawFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
  // At equal size each pixel is copied exactly; linear filtering matters only when scaling.
  const bool same = width == width_ && height == height_;
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, same ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

PictureTexture::~PictureTexture() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &texture_);
}

void PictureTexture::resize(int width, int height) {
  // glTexStorage2D fixes a texture's size for good, so a new size needs a new texture.
  if (width == width_ && height == height_ && fbo_) return;
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &texture_);
  width_ = width;
  height_ = height;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
  filteredClamped();
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
  checkComplete("picture");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::ShadowMap(int size) : size_(size) {
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  filteredClamped();
  // With comparison on, a lookup returns how much of the filtered area passes instead of a depth:
  // 1 where the reference is no farther than the stored depth, which means lit.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  // There is no colour attachment, so drawing and reading of colour are both switched off.
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  checkComplete("shadow");
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ShadowMap::~ShadowMap() {
  glDeleteFramebuffers(1, &fbo_);
  glDeleteTextures(1, &depth_);
}

void ShadowMap::bindForDrawing() const {
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size_, size_);
}

}  // namespace engine::render
