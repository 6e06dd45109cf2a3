#pragma once

// An OpenGL ES 3.0 context from SDL: in a window, or offscreen through SDL's offscreen video
// driver (EGL, no display needed) for pictures made on machines without one.

#include <memory>
#include <span>
#include <string>

struct SDL_Window;

namespace engine::render {

struct ContextSettings {
  bool offscreen = true;  // false: a window on the display
  int width = 1280, height = 720;
  bool fullscreen = false;  // windows only
  bool resizable = true;
  bool vsync = true;
  std::string title = "Marbles";
  std::span<const unsigned char> iconPng;  // the window's icon, a PNG file's bytes; empty: none
};

class GlContext {
 public:
  // Opens the window or offscreen surface and makes its context current. Null, and the reason
  // in error, when no ES 3.0 context can be had.
  static std::unique_ptr<GlContext> create(const ContextSettings& settings, std::string& error);
  ~GlContext();
  GlContext(const GlContext&) = delete;
  GlContext& operator=(const GlContext&) = delete;

  SDL_Window* window() const { return window_; }
  void drawableSize(int& width, int& height) const;  // pixels
  void swap();
  const std::string& description() const { return description_; }  // GL version and renderer
  // The widest and tallest picture the context can draw into: its renderbuffers, textures and
  // viewport all take it.
  int largestPictureSide() const;
  // A window's swaps wait for the display's refresh, as far as SDL knows: the driver may still
  // ignore it.
  bool vsync() const { return vsync_; }

 private:
  GlContext() = default;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  bool videoStarted_ = false;
  bool vsync_ = false;
  std::string description_;
};

}  // namespace engine::render
