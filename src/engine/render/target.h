#pragma once

// Where a frame is drawn: a multisampled colour and depth buffer (4x where the context offers
// it and draws on a GPU), resolved into a plain colour buffer that screenshots read and windows are shown from.
// Without multisampling the 3D view is drawn into a texture, which the smoothing pass writes
// into that plain buffer; the tags and the interface are drawn there after it.

#include <cstdint>
#include <vector>

#include "engine/render/gl.h"

namespace engine::render {

// As wanted samples: 4 on a GPU, none on a software rasteriser.
inline constexpr int kAutoSamples = -1;
// As wanted smoothing: on a GPU without multisampling; not on a software rasteriser, where its
// full-screen lookups cost several times its budget.
inline constexpr int kAutoSmoothing = -1;

class RenderTarget {
 public:
  RenderTarget(int wantedSamples, int wantedSmoothing);
  ~RenderTarget();
  RenderTarget(const RenderTarget&) = delete;
  RenderTarget& operator=(const RenderTarget&) = delete;

  void resize(int width, int height);  // keeps the buffers when the size is the same
  void bindForDrawing() const;
  bool smoothed() const { return smoothed_; }          // the 3D view goes through the smoothing pass
  GLuint viewTexture() const { return viewTexture_; }  // the drawn 3D view, when smoothed
  void bindResolved() const;                           // the plain buffer, for the smoothing and the overlay
  void resolve() const;                                // after drawing
  // The resolved frame as RGBA8, top row first.
  std::vector<std::uint8_t> readPixels() const;
  // Copies the resolved frame into fbo (0: the window) of the given size, scaling if needed.
  void blitTo(GLuint fbo, int width, int height) const;

  int width() const { return width_; }
  int height() const { return height_; }
  int samples() const { return samples_; }

 private:
  void release();

  int samples_ = 0;
  bool smoothed_ = false;
  int width_ = 0, height_ = 0;
  GLuint drawFbo_ = 0, colour_ = 0, depth_ = 0;  // multisampled (or plain when samples_ is 0)
  GLuint resolveFbo_ = 0, resolved_ = 0;
  GLuint viewTexture_ = 0;  // the colour of drawFbo_ when smoothed
};

// A colour texture (RGBA8) with a framebuffer to copy a picture into, kept to show on the screen.
class PictureTexture {
 public:
  PictureTexture() = default;
  ~PictureTexture();
  PictureTexture(const PictureTexture&) = delete;
  PictureTexture& operator=(const PictureTexture&) = delete;

  void resize(int width, int height);  // keeps it when the size is the same
  GLuint fbo() const { return fbo_; }
  GLuint texture() const { return texture_; }

 private:
  int width_ = 0, height_ = 0;
  GLuint fbo_ = 0, texture_ = 0;
};

// A depth texture the sun's pass draws into and the surface pass compares against.
class ShadowMap {
 public:
  explicit ShadowMap(int size);
  ~ShadowMap();
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;

  void bindForDrawing() const;
  GLuint texture() const { return depth_; }
  int size() const { return size_; }

 private:
  int size_;
  GLuint fbo_ = 0, depth_ = 0;
};

}  // namespace engine::render
