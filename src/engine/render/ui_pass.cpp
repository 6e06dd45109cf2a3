/*
 * Draws the flat layer over a finished frame: the interface items through draw, the racers' name
 * tags through drawTags. Both collect triangles in vertices_, and flush turns what has gathered
 * into one draw call with the program that suits the texture. There is no depth test, so what is
 * drawn later lies on top, and waiting quads have to be flushed before a different texture comes
 * into use. begin sets the GL state and the screen size that the rest relies on, and end flushes
 * the remainder.
 */
#include "engine/render/ui_pass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/render/tag_groups.h"
#include "engine/render/utf8.h"

namespace engine::render {

namespace {

// Pixels in, y down; the colour is as displayed, and the target holds displayed values, so it
// is written as it is. Glyphs take their coverage from a single-channel texture.
const char* const kUiVertex =
    "#version 300 es\n"
    "layout(location = 0) in vec2 a_position;\n"
    "layout(location = 1) in vec2 a_uv;\n"
    "layout(location = 2) in vec4 a_colour;\n"
    "uniform vec2 u_screen;\n"
    "out vec2 v_uv;\n"
    "out vec4 v_colour;\n"
    "void main() {\n"
    "  v_uv = a_uv;\n"
    "  v_colour = a_colour;\n"
    "  gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);\n"
    "}\n";

// A macro rather than a constant, so that the literals join at compile time.
#define MARBLES_UI_FRAGMENT    \
  "#version 300 es\n"          \
  "precision mediump float;\n" \
  "in vec2 v_uv;\n"            \
  "in vec4 v_colour;\n"        \
  "out vec4 o_colour;\n"

const char* const kCoverageFragment = MARBLES_UI_FRAGMENT
    "uniform sampler2D u_coverage;\n"
    "void main() { o_colour = vec4(v_colour.rgb, v_colour.a * texture(u_coverage, v_uv).r); }\n";

// Rectangles need no texture read.
const char* const kSolidFragment = MARBLES_UI_FRAGMENT "void main() { o_colour = v_colour; }\n";

// An image's texels read back in linear light; they are shown as stored, times the tint.
const char* const kPictureFragment = MARBLES_UI_FRAGMENT
    "uniform sampler2D u_image;\n"
    "vec3 displayed(vec3 c) {\n"
    "  return mix(c * 12.92, 1.055 * pow(c, vec3(1.0 / 2.4)) - 0.055, step(vec3(0.0031308), c));\n"
    "}\n"
    "void main() {\n"
    "  vec4 t = texture(u_image, v_uv);\n"
    "  o_colour = v_colour * vec4(displayed(t.rgb), t.a);\n"
    "}\n";

// A snapshot's texels hold the colours as they were displayed.
const char* const kDisplayedFragment = MARBLES_UI_FRAGMENT
    "uniform sampler2D u_image;\n"
    "void main() { o_colour = v_colour * texture(u_image, v_uv); }\n";

// Alpha is multiplied as well, so a see-through tint makes the result see-through.
platform::Colour times(platform::Colour a, const platform::Colour& b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Alpha stays as it is. A channel at 0.5 goes to 0.59 when hovered (0.18 of the way to 1) and to
// 0.35 when pressed (0.3 of the way to 0).
platform::Colour towards(platform::Colour c, float target, float amount) {
  c.r += (target - c.r) * amount;
  c.g += (target - c.g) * amount;
  c.b += (target - c.b) * amount;
  return c;
}

// A button answers the pointer: lighter under it, darker while held down.
platform::Colour tinted(const ScreenItem& item) {
  if (!item.button) return item.colour;
  if (item.pressed) return towards(item.colour, 0, 0.3f);
  if (item.hovered) return towards(item.colour, 1, 0.18f);
  return item.colour;
}

constexpr platform::Colour kFocusRing{1.0f, 0.84f, 0.2f, 1};
constexpr platform::Colour kTagBacking{0.06f, 0.09f, 0.16f, 0.72f};
constexpr platform::Colour kTagText{1, 1, 1, 1};
constexpr int kMinPixelSize = 4, kMaxPixelSize = 400;

}  // namespace

UiPass::UiPass(std::unique_ptr<FontFace> font, ImageLibrary* images)
    : coverage_("interface text", kUiVertex, kCoverageFragment),
      solid_("interface", kUiVertex, kSolidFragment),
      picture_("interface image", kUiVertex, kPictureFragment),
      displayed_("interface snapshot", kUiVertex, kDisplayedFragment),
      glyphs_(std::move(font)),
      images_(images) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &buffer_);
  // The vertex array keeps the attribute layout, so begin only has to bind vao_. The
  // GL_ARRAY_BUFFER binding is not part of it, which is why flush binds buffer_ again before
  // uploading.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  floatAttributes(GLsizei(sizeof(Vertex)),
                  {{0, 2, offsetof(Vertex, x)}, {1, 2, offsetof(Vertex, u)}, {2, 4, offsetof(Vertex, r)}});
  glBindVertexArray(0);
}

UiPass::~UiPass() {
  glDeleteBuffers(1, &buffer_);
  glDeleteVertexArrays(1, &vao_);
}

// Queues two triangles that share the diagonal from b (top right) to d (bottom left); nothing
// reaches GL until flush. Empty, inverted or fully transparent rectangles are dropped here, so
// callers need not test for them.
void UiPass::quad(float x0, float y0, float x1, float y1, const platform::Colour& c, float u0, float v0, float u1,
                  float v1) {
  if (c.a <= 0 || x1 <= x0 || y1 <= y0) return;
  const Vertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a};
  const Vertex d{x0, y1, u0, v1, c.r, c.g, c.b, c.a}, e{x1, y1, u1, v1, c.r, c.g, c.b, c.a};
  vertices_.insert(vertices_.end(), {a, b, d, b, e, d});
}

// Skips the switch when p is already current. The screen size is a uniform of each program, so it
// is set again with every switch.
void UiPass::use(const Program& p) {
  if (current_ == &p) return;
  current_ = &p;
  p.use();
  glUniform2f(p.uniform("u_screen"), screen_[0], screen_[1]);
}

// Draws all that is queued with one texture, or with none for kSolid. An empty queue costs
// nothing, so callers can flush freely whenever the order of drawing demands it.
void UiPass::flush(GLuint texture, Holds holds) {
  if (vertices_.empty()) return;
  if (texture == kSolid) {
    use(solid_);
  } else {
    use(holds == Holds::Image ? picture_ : holds == Holds::Displayed ? displayed_ : coverage_);
    glBindTexture(GL_TEXTURE_2D, texture);
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer_);
  // Fresh storage for each batch lets the driver keep the previous batch's data until the GPU has
  // finished with it.
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices_.size() * sizeof(Vertex)), vertices_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, GLsizei(vertices_.size()));
  ++drawCalls_;
  // The vector keeps its capacity, so later batches seldom allocate.
  vertices_.clear();
}

// What was queued earlier goes out first and so stays beneath the picture.
void UiPass::picture(float x0, float y0, float x1, float y1, GLuint texture, const platform::Colour& tint) {
  flush(kSolid);
  quad(x0, y0, x1, y1, tint, 0, 0, 1, 1);
  flush(texture, Holds::Image);
}

// Expects an empty queue: quads still waiting would be drawn with the glyph texture and cut to
// this item's rectangle.
void UiPass::text(const ScreenItem& item, float sx, float sy, int height) {
  const TextLook& t = item.text;
  // The smaller scale decides, so text does not outgrow its box on a stretched canvas: size 20 at
  // scales 1.5 and 1 gives 20 pixels. Above the maximum the size is capped; below the minimum
  // nothing is drawn.
  const int pixelSize = std::min(int(std::lround(t.size * std::min(sx, sy))), kMaxPixelSize);
  const FontFace* face = glyphs_.face();
  if (!face || pixelSize < kMinPixelSize || t.colour.a <= 0) return;
  const float x = item.x * sx, y = item.y * sy, w = item.w * sx, h = item.h * sy;
  GlyphAtlas& glyphs = glyphs_.atlas(pixelSize);
  const std::u32string codes = decodeUtf8(t.text);
  // Starts the text on a whole pixel, which helps keep the glyphs sharp.
  const float left = std::round(x), top = std::round(y);
  for (const PlacedGlyph& p : layoutText(*face, pixelSize, codes, w, h, t.align, t.verticalAlign, t.wrap)) {
    const GlyphAtlas::Glyph* g = glyphs.glyph(p.c);
    if (!g) continue;
    const float gx = left + p.x + float(g->x0), gy = top + p.baseline + float(g->y0);
    quad(gx, gy, gx + float(g->width), gy + float(g->height), t.colour, g->u0, g->v0, g->u1, g->v1);
  }
  // Text stays inside its rectangle: what overflows is cut off.
  const auto sx0 = GLint(std::floor(x)), sy0 = GLint(std::floor(y));
  const auto sx1 = GLint(std::ceil(x + w)), sy1 = GLint(std::ceil(y + h));
  glEnable(GL_SCISSOR_TEST);
  // GL measures the scissor from the bottom edge: in a window 720 high, a box from y 100 to 150
  // starts at 570. Negative sizes would be a GL error, hence the zero floor.
  glScissor(sx0, height - sy1, std::max(0, sx1 - sx0), std::max(0, sy1 - sy0));
  flush(glyphs.texture());
  glDisable(GL_SCISSOR_TEST);
}

void UiPass::begin(int width, int height) {
  drawCalls_ = 0;
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: half-transparent paint over
  // alpha 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  screen_[0] = float(width);
  screen_[1] = float(height);
  // The programs below are bound without going through use, and the screen size may have changed,
  // so the remembered program is forgotten and the first flush sets both afresh.
  current_ = nullptr;
  coverage_.use();
  glUniform1i(coverage_.uniform("u_coverage"), 0);
  picture_.use();
  glUniform1i(picture_.uniform("u_image"), 0);
  displayed_.use();
  glUniform1i(displayed_.uniform("u_image"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
}

void UiPass::end() {
  // Must come before the vertex array is unbound, as it may still draw.
  flush(kSolid);
  glBindVertexArray(0);
  // Depth testing and face culling stay off; a 3D pass that follows has to enable what it needs.
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

// Returns the number of draw calls, or 0 without touching GL state when there are no tags or no
// font.
int UiPass::drawTags(const std::vector<NameTag>& tags, const glm::mat4& viewProjection, int width, int height) {
  const FontFace* face = glyphs_.face();
  if (tags.empty() || !face) return 0;
  begin(width, height);
  // 26 pixels of a 1920x1080 window, scaled as a canvas that matches width and height half
  // and half, so tags keep their size beside the interface on a phone held either way.
  const float scale = std::sqrt(float(width) * float(height) / (1920.0f * 1080.0f));
  const int pixelSize = std::clamp(int(std::lround(26 * scale)), 12, 64);
  const float pad = std::round(float(pixelSize) * 0.3f), lift = std::round(float(pixelSize) * 0.3f);
  const FontFace::LineMetrics m = face->metrics(pixelSize);
  GlyphAtlas& glyphs = glyphs_.atlas(pixelSize);
  // Where each tag would go; tags that would overlap merge into the nearest one's.
  struct Placed {
    float px, py;
    std::u32string codes;
  };
  std::vector<Placed> placed;
  std::vector<TagBox> boxes;
  const float height1 = std::ceil(m.ascent - m.descent) + pad;
  for (const NameTag& tag : tags) {
    const glm::vec4 clip = viewProjection * glm::vec4(tag.position.x, tag.position.y, tag.position.z, 1);
    if (clip.w <= 1e-4f) continue;  // behind the camera
    const glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // The edge of the view is at 1. The margin keeps tags whose racer is up to a tenth of the
    // window outside it, since part of the tag may still show. Beyond the far plane nothing is
    // kept.
    if (std::abs(ndc.x) > 1.2f || std::abs(ndc.y) > 1.2f || ndc.z > 1) continue;
    // The vertical axis is flipped here: 1 in clip space is the top of the window, row 0.
    const float px = (ndc.x * 0.5f + 0.5f) * float(width), py = (0.5f - ndc.y * 0.5f) * float(height);
    std::u32string codes = decodeUtf8(tag.text);
    const float w = std::ceil(lineWidth(*face, pixelSize, codes)) + 2 * pad;
    // boxes and placed grow together, after the tests above, so a group's shown index is valid in
    // both. In a perspective view clip.w is the distance along the view direction, which serves as
    // the depth.
    boxes.push_back({px - w / 2, py - lift - height1, w, height1, clip.w});
    placed.push_back({px, py, std::move(codes)});
  }
  // Measured for a two-digit count, before it is known which tags will merge.
  const float reserve = std::ceil(lineWidth(*face, pixelSize, U" +99"));
  std::vector<Vertex> text;
  for (const TagGroup& group : groupTags(boxes, reserve)) {
    const Placed& tag = placed[std::size_t(group.shown)];
    std::u32string codes = tag.codes;
    if (group.merged > 0) codes += decodeUtf8(" +" + std::to_string(group.merged));
    // Measured again with the count added, so the longer text is centred over the racer too.
    const float w = std::ceil(lineWidth(*face, pixelSize, codes));
    const float x0 = std::round(tag.px - w / 2 - pad), y1 = std::round(tag.py - lift);
    const float y0 = y1 - std::ceil(m.ascent - m.descent) - pad;
    quad(x0, y0, x0 + w + 2 * pad, y1, kTagBacking);
    float x = x0 + pad;
    const float baseline = std::round(y0 + pad / 2 + m.ascent);
    // quad appends to vertices_ alone, so the two lists trade places while the glyphs are queued
    // and trade back afterwards. The backings thus gather in vertices_ and the glyphs in text.
    std::swap(text, vertices_);
    for (std::size_t i = 0; i < codes.size(); ++i) {
      if (const GlyphAtlas::Glyph* g = glyphs.glyph(codes[i])) {
        const float gx = std::round(x) + float(g->x0), gy = baseline + float(g->y0);
        quad(gx, gy, gx + float(g->width), gy + float(g->height), kTagText, g->u0, g->v0, g->u1, g->v1);
      }
      // A character without a glyph, such as a space, still moves the pen.
      x += face->advance(pixelSize, codes[i]);
    }
    std::swap(text, vertices_);
  }
  // The backings first, then all the names: two draws for every tag.
  flush(kSolid);
  // The flush has emptied vertices_, so this swap brings in the glyphs and leaves text empty.
  std::swap(text, vertices_);
  flush(glyphs.texture());
  end();
  return drawCalls_;
}

int UiPass::draw(const DrawList& list, int width, int height, GLuint snapshot) {
  if (list.screen.empty()) return 0;
  begin(width, height);
  // Items are laid out in the list's own units: a list 1920 wide in a window 1280 wide scales by
  // two thirds. A list without a size is taken as window pixels.
  const float sx = list.screenWidth > 0 ? float(width) / float(list.screenWidth) : 1;
  const float sy = list.screenHeight > 0 ? float(height) / float(list.screenHeight) : 1;
  for (const ScreenItem& item : list.screen) {
    // Edges are rounded rather than sizes, so items that share an edge meet without a gap or an
    // overlap.
    const float x0 = std::round(item.x * sx), y0 = std::round(item.y * sy);
    const float x1 = std::round((item.x + item.w) * sx), y1 = std::round((item.y + item.h) * sy);
    if (item.hasImage) {
      const platform::Colour base = tinted(item);
      const scene::Visual* look = item.look.get();
      // A flag's own image wins over the element's and over its stripes.
      const std::string& name = look ? look->texture : item.texture;
      // Having no library, no name or no texture for it gives 0, and the item falls back to
      // stripes or a plain fill.
      const GLuint texture = images_ && !name.empty() ? images_->texture(name) : 0;
      if (texture) {
        picture(x0, y0, x1, y1, texture, base);
      } else if (!look || look->stripes.colours.empty()) {
        quad(x0, y0, x1, y1, base);
      } else {
        // Equal stripes, the first on top (or on the left when vertical); an emblem colour
        // fills the top left canton, as on the 3D flags.
        const auto& colours = look->stripes.colours;
        // Colours past the limit are left out, and the remaining ones share the whole area.
        const auto count = std::min<std::size_t>(colours.size(), StripePalette::kMaxStripes);
        for (std::size_t i = 0; i < count; ++i) {
          // One stripe's end and the next one's start come from the same fraction, so they round
          // alike: three stripes over 100 pixels from 0 meet at 33 and 67.
          const float a = float(i) / float(count), b = float(i + 1) / float(count);
          const platform::Colour c = times(colours[i], base);
          if (look->stripes.vertical)
            quad(std::round(x0 + (x1 - x0) * a), y0, std::round(x0 + (x1 - x0) * b), y1, c);
          else
            quad(x0, std::round(y0 + (y1 - y0) * a), x1, std::round(y0 + (y1 - y0) * b), c);
        }
        // Queued after the stripes in the same batch, so it covers them.
        if (look->hasColour)
          quad(x0, y0, std::round(x0 + (x1 - x0) * 0.42f), std::round(y0 + (y1 - y0) * 0.54f),
               times({look->colour.r, look->colour.g, look->colour.b, 1}, base));
      }
    }
    if (item.snapshot && snapshot) {  // its rows come bottom first
      flush(kSolid);
      quad(x0, y0, x1, y1, {1, 1, 1, 1}, 0, 1, 1, 0);
      flush(snapshot, Holds::Displayed);
    }
    if (item.button && item.focused) {
      // The ring lies inside the item and is at least 2 pixels thick, so it stays visible in a
      // small window.
      const float ring = std::max(2.0f, std::round(4 * std::min(sx, sy)));
      quad(x0, y0, x1, y0 + ring, kFocusRing);
      quad(x0, y1 - ring, x1, y1, kFocusRing);
      quad(x0, y0 + ring, x0 + ring, y1 - ring, kFocusRing);
      quad(x1 - ring, y0 + ring, x1, y1 - ring, kFocusRing);
    }
    if (item.hasText) {
      // Sends out this item's fill and ring first, so that the text lies over them.
      flush(kSolid);
      text(item, sx, sy, height);
    }
  }
  end();
  return drawCalls_;
}

}  // namespace engine::render
