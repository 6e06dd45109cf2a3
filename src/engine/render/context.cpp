/*
 * Brings up SDL's video, a window and an OpenGL ES 3 context in that order, and takes them down in
 * reverse. The factory fills one object step by step, so an early return leaves whatever exists so
 * far to the destructor, which tests each part before releasing it. Offscreen runs take the same
 * path with a hidden window, without the icon, the window modes and vsync.
 */
#include "engine/render/context.h"

#include <SDL.h>
#include <stb_image.h>

#include <string_view>

#include <algorithm>

#include "engine/render/gl.h"

namespace engine::render {

namespace {

// glGetString gives null on an error, such as having no current context; the empty string returned
// instead fails create's version test.
std::string glText(GLenum name) {
  const auto* s = reinterpret_cast<const char*>(glGetString(name));
  return s ? s : "";
}

// The icon a desktop's task bar and window list show; a PNG that cannot be read leaves SDL's.
void setIcon(SDL_Window* window, std::span<const unsigned char> png) {
  if (png.empty()) return;
  int w = 0, h = 0, channels = 0;
  unsigned char* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &channels, 4);
  if (!pixels) return;
  // The surface borrows the decoded pixels, so they are freed separately and only after it is
  // gone. A row is w * 4 bytes because the decoder was asked for four channels.
  if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(pixels, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32)) {
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
  }
  stbi_image_free(pixels);
}

}  // namespace

std::unique_ptr<GlContext> GlContext::create(const ContextSettings& s, std::string& error) {
  std::unique_ptr<GlContext> c(new GlContext);
  auto fail = [&](const std::string& why) {
    error = "no OpenGL ES 3.0 context: " + why;
    return nullptr;
  };
  // Must come before the video subsystem starts, which is when SDL picks its driver; the override
  // priority also beats a driver named in the environment.
  if (s.offscreen) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_VIDEO_X11_FORCE_EGL, "1");  // ES through EGL everywhere, as on phones
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("SDL's video did not start: ") + SDL_GetError();
    return nullptr;
  }
  c->videoStarted_ = true;
  // With no display behind DISPLAY or WAYLAND_DISPLAY, SDL falls back to a driver that shows
  // nothing: a window there would be a run nobody can see.
  const char* driver = SDL_GetCurrentVideoDriver();
  const std::string_view d = driver ? driver : "";
  if (!s.offscreen && (d == "offscreen" || d == "dummy")) {
    error = "SDL found no display to show a window on (its video driver is '" + std::string(d) + "')";
    return nullptr;
  }
  // These attributes affect only what is created after them, so they precede the window and the
  // context.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // frames are drawn into the renderer's own target
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (!s.offscreen && s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (!s.offscreen && s.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  c->window_ = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height,
                                flags);
  if (!c->window_) return fail(std::string("window: ") + SDL_GetError());
  if (!s.offscreen) setIcon(c->window_, s.iconPng);
  c->context_ = SDL_GL_CreateContext(c->window_);
  if (!c->context_) return fail(std::string("context: ") + SDL_GetError());
  const std::string version = glText(GL_VERSION);
  // "OpenGL ES " is ten characters, so index 10 holds the major version: "OpenGL ES 3.2" passes,
  // "OpenGL ES 2.0" and a desktop "4.6" fail.
  if (version.rfind("OpenGL ES ", 0) != 0 || version.size() < 11 || version[10] < '3')
    return fail("the context is '" + version + "', not OpenGL ES 3");
  c->description_ = version + " (" + glText(GL_RENDERER) + ")";
  if (!s.offscreen && s.vsync) c->vsync_ = SDL_GL_SetSwapInterval(1) == 0;
  return c;
}

GlContext::~GlContext() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GlContext::largestPictureSide() const {
  GLint renderbuffer = 0, texture = 0, viewport[2] = {0, 0};
  glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbuffer);
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
  glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
  // The tightest limit decides: textures of 16384 with a viewport of 8192 x 8192 give 8192.
  return std::min({renderbuffer, texture, viewport[0], viewport[1]});
}

void GlContext::drawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }

void GlContext::swap() { SDL_GL_SwapWindow(window_); }

}  // namespace engine::render
