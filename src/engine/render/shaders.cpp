#include "engine/render/shaders.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace engine::render {

namespace {

// A shader's or a program's info log, through its own pair of GL queries.
template <class GetIv, class GetLog>
std::string infoLog(GLuint id, GetIv getIv, GetLog getLog) {
  GLint length = 0;
  getIv(id, GL_INFO_LOG_LENGTH, &length);
  std::vector<char> log(std::size_t(std::max(length, 1)));
  getLog(id, GLsizei(log.size()), nullptr, log.data());
  return log.data();
}

GLuint compile(const char* name, GLenum kind, const char* source) {
  const GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(s, glGetShaderiv, glGetShaderInfoLog);
    glDeleteShader(s);
    throw RenderError(std::string("shader '") + name + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      ") does not compile: " + log);
  }
  return s;
}

#define MARBLES_VERSION "#version 300 es\n"

// The frame's uniforms, one block for every surface program (FrameBlock is its layout); both
// stages declare it alike, precisions included.
#define MARBLES_FRAME_BLOCK          \
  "layout(std140) uniform Frame {\n" \
  "  highp mat4 u_viewProjection;\n" \
  "  highp mat4 u_sunLookup;\n"      \
  "  highp vec3 u_toSun;\n"          \
  "  highp float u_fogDensity;\n"    \
  "  highp vec3 u_sunColour;\n"      \
  "  highp float u_exposure;\n"      \
  "  highp vec3 u_skyColour;\n"      \
  "  highp float u_normalOffset;\n"  \
  "  highp vec3 u_groundColour;\n"   \
  "  highp vec3 u_eye;\n"            \
  "  highp vec3 u_fogColour;\n"      \
  "};\n"

// The instance transform shared by every vertex program: rotate the scaled vertex by the
// instance's quaternion, then move it. Normals scale by the inverse, so flat quads and planes
// stay lit.
#define MARBLES_INSTANCE_INPUTS                                                                      \
  MARBLES_VERSION                                                                                    \
  "layout(location = 0) in vec3 a_position;\n"                                                       \
  "layout(location = 1) in vec3 a_normal;\n"                                                         \
  "layout(location = 2) in vec2 a_uv;\n"                                                             \
  "layout(location = 3) in vec4 i_position;\n"                                                       \
  "layout(location = 4) in vec4 i_rotation;\n"                                                       \
  "layout(location = 5) in vec4 i_scale;\n"                                                          \
  "layout(location = 6) in vec4 i_colour;\n"                                                         \
  "layout(location = 7) in vec4 i_stripe;\n"                                                         \
  "layout(location = 8) in vec4 i_emblem;\n"                                                         \
  "vec3 rotate(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }\n"      \
  "vec3 worldPosition() { return i_position.xyz + rotate(i_rotation, a_position * i_scale.xyz); }\n" \
  "vec3 worldNormal() { return normalize(rotate(i_rotation, a_normal / max(abs(i_scale.xyz), vec3(1e-4)))); }\n"

// Linear light throughout; the output is encoded for display (sRGB) at the end. Written for a
// software rasteriser too, which runs both sides of every branch: what a draw does not need
// is compiled out (see surfaceFragment), there is one shadow lookup (filtered 2x2 by the
// sampler), and no pow or exp per pixel where a cheaper form is as good to the eye.
const char* const kSurfaceFragmentBody =
    "precision highp float;\n"
    "precision highp int;\n"
    "precision mediump sampler2DShadow;\n"
    "in vec3 v_world;\n"
    "in float v_clear;\n"
    "in vec3 v_normal;\n"
    "in vec2 v_uv;\n"
    "in vec3 v_sun;\n"
    "flat in vec4 v_colour;\n"
    "flat in vec4 v_stripe;\n"
    "flat in vec4 v_emblem;\n"
    "flat in float v_gloss;\n"
    "uniform sampler2DShadow u_shadow;\n" MARBLES_FRAME_BLOCK
    "out vec4 o_colour;\n"
    "#ifdef STRIPED\n"
    "uniform sampler2D u_palette;\n"
    // Equal stripes across t in [0, 1], box-filtered over one pixel so edges do not crawl.
    "vec4 stripes(float t) {\n"
    "  int count = int(v_stripe.y);\n"
    "  int row = int(v_stripe.x);\n"
    "  float f = t * float(count);\n"
    "  float w = max(fwidth(f), 1e-4);\n"
    "  float lo = f - 0.5 * w, hi = f + 0.5 * w;\n"
    "  int i0 = clamp(int(floor(lo)), 0, count - 1);\n"
    "  int i1 = clamp(int(floor(hi)), 0, count - 1);\n"
    "  vec4 c0 = texelFetch(u_palette, ivec2(i0, row), 0);\n"
    "  if (i0 == i1) return c0;\n"
    "  vec4 c1 = texelFetch(u_palette, ivec2(i1, row), 0);\n"
    "  return mix(c0, c1, clamp((hi - floor(hi)) / w, 0.0, 1.0));\n"
    "}\n"
    "#endif\n"
    "#ifdef IMAGED\n"
    "uniform sampler2D u_image;\n"
    "#endif\n"
    "#ifdef GRAINED\n"
    "uniform sampler2D u_noise;\n"
    "#endif\n"
    // v_sun is already the map's texture coordinate and biased depth. Beyond the map the
    // lookup clamps to its border, which holds the far depth: lit.
    "float sunlight() { return textureLod(u_shadow, v_sun, 0.0); }\n"
    // The sRGB curve to within 1%, from square roots (after Ian Taylor's fit).
    "vec3 encode(vec3 c) {\n"
    "  vec3 s1 = sqrt(c), s2 = sqrt(s1), s3 = sqrt(s2);\n"
    "  return 0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c;\n"
    "}\n"
    "void main() {\n"
    "  vec4 albedo = v_colour;\n"
    "#ifdef STRIPED\n"
    "  if (v_stripe.y > 0.5) {\n"
    "    albedo *= stripes(v_stripe.z > 0.5 ? v_uv.x : v_uv.y);\n"
    "    if (v_stripe.w > 0.5 && v_uv.x < 0.42 && v_uv.y < 0.54) albedo.rgb = v_emblem.rgb;\n"
    "  }\n"
    "#endif\n"
    "#ifdef IMAGED\n"
    "  albedo *= texture(u_image, v_uv);\n"
    "#endif\n"
    "#ifdef GRAINED\n"
    // One lookup: on a software rasteriser each full-screen lookup is a good part of the frame.
    "  float grain = texture(u_noise, v_world.xz * 0.11).r;\n"
    "  albedo.rgb *= 1.0 + v_emblem.w * (2.0 * grain - 1.0);\n"
    "#endif\n"
    "  vec3 n = normalize(v_normal);\n"
    "#ifdef TWO_SIDED\n"
    "  if (!gl_FrontFacing) n = -n;\n"
    "#endif\n"
    "  float diffuse = max(dot(n, u_toSun), 0.0);\n"
    "  float sun = diffuse > 0.0 ? sunlight() : 0.0;\n"
    "  vec3 ambient = mix(u_groundColour, u_skyColour, 0.5 + 0.5 * n.y);\n"
    "  vec3 c = albedo.rgb * (ambient + u_sunColour * diffuse * sun);\n"
    "#ifdef GLOSSY\n"
    "  vec3 halfway = normalize(u_toSun + normalize(u_eye - v_world));\n"
    // Schlick's stand-in for pow(x, shininess).
    "  float x = max(dot(n, halfway), 0.0);\n"
    "  float shininess = mix(16.0, 96.0, v_gloss);\n"
    "  c += u_sunColour * (x / (shininess - shininess * x + x) * mix(0.1, 0.6, v_gloss) * sun);\n"
    // Polished: the sky reflected, most at grazing angles (Schlick's Fresnel), hazy at the
    // horizon and the ground's colour below it.
    "  vec3 toEye = normalize(u_eye - v_world);\n"
    "  vec3 r = reflect(-toEye, n);\n"
    "  vec3 env = r.y > 0.0 ? mix(u_fogColour, u_skyColour * 1.4, min(r.y * 1.6, 1.0)) : u_groundColour;\n"
    "  float f = 1.0 - max(dot(n, toEye), 0.0);\n"
    "  float f2 = f * f;\n"
    "  c = mix(c, env, (0.04 + 0.96 * f2 * f2 * f) * 0.5 * v_gloss);\n"
    "#endif\n"
    "  c = mix(u_fogColour, c, v_clear) * u_exposure;\n"
    "  c = c / (1.0 + 0.35 * c);\n"
    "  o_colour = vec4(encode(clamp(c, 0.0, 1.0)), albedo.a);\n"
    "}\n";

}  // namespace

Program::Program(const char* name, const char* vertexSource, const char* fragmentSource) {
  const GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, vs);
  glAttachShader(id_, fs);
  glLinkProgram(id_);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    const std::string log = infoLog(id_, glGetProgramiv, glGetProgramInfoLog);
    glDeleteProgram(id_);
    throw RenderError(std::string("program '") + name + "' does not link: " + log);
  }
}

Program::~Program() { glDeleteProgram(id_); }

void Program::bindBlock(const char* name, GLuint binding) const {
  const GLuint index = glGetUniformBlockIndex(id_, name);
  if (index != GL_INVALID_INDEX) glUniformBlockBinding(id_, index, binding);
}

const char* const kSurfaceVertex = MARBLES_INSTANCE_INPUTS MARBLES_FRAME_BLOCK
    "out vec3 v_world;\n"
    "out float v_clear;\n"
    "out vec3 v_normal;\n"
    "out vec2 v_uv;\n"
    "out vec3 v_sun;\n"
    "flat out vec4 v_colour;\n"
    "flat out vec4 v_stripe;\n"
    "flat out vec4 v_emblem;\n"
    "flat out float v_gloss;\n"
    "void main() {\n"
    "  vec3 world = worldPosition();\n"
    "  vec3 n = worldNormal();\n"
    "  v_world = world;\n"
    "  v_normal = n;\n"
    "  v_uv = a_uv;\n"
    "  v_sun = (u_sunLookup * vec4(world + n * u_normalOffset, 1.0)).xyz;\n"
    "  v_colour = i_colour;\n"
    "  v_stripe = i_stripe;\n"
    "  v_emblem = i_emblem;\n"
    "  v_gloss = i_scale.w;\n"
    "  v_clear = exp(-u_fogDensity * length(u_eye - world));\n"
    "  gl_Position = u_viewProjection * vec4(world, 1.0);\n"
    "}\n";

std::string surfaceFragment(unsigned features) {
  constexpr std::pair<unsigned, const char*> kDefines[] = {{kStriped, "#define STRIPED\n"},
                                                           {kImaged, "#define IMAGED\n"},
                                                           {kGlossy, "#define GLOSSY\n"},
                                                           {kTwoSided, "#define TWO_SIDED\n"},
                                                           {kGrained, "#define GRAINED\n"}};
  std::string source = MARBLES_VERSION;
  for (const auto& [feature, define] : kDefines)
    if (features & feature) source += define;
  return source + kSurfaceFragmentBody;
}

// One colour, no light: the wireframes, and the sun's depth pass (whose target has no colour).
const char* const kFlatVertex = MARBLES_INSTANCE_INPUTS
    "uniform mat4 u_viewProjection;\n"
    "flat out vec4 v_colour;\n"
    "void main() {\n"
    "  v_colour = i_colour;\n"
    "  gl_Position = u_viewProjection * vec4(worldPosition(), 1.0);\n"
    "}\n";

const char* const kFlatFragment = MARBLES_VERSION
    "precision mediump float;\n"
    "flat in vec4 v_colour;\n"
    "out vec4 o_colour;\n"
    "void main() { o_colour = v_colour; }\n";

}  // namespace engine::render
