/*
 * Turns stripe colours and image names into textures. Stripes gather as rows in memory and reach
 * the GPU only at bind, so a row added after a bind is not in the texture until the next one.
 * Images are loaded on first request and kept by name, and a failure is kept too, as texture 0, so
 * it is neither retried nor reported again. Loading and binding need a current GL context, as does
 * destroying whatever holds textures.
 */
#include "engine/render/materials.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/host/data_file.h"

namespace engine::render {

namespace {

unsigned char byteOf(float c) { return static_cast<unsigned char>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255)); }

constexpr std::int64_t kMostImagePixels = std::int64_t{4096} * 4096;  // 64 MB as a texture

bool plainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

// The sRGB curve: straight near black, a power above. A displayed 0.5 is about 0.214 in linear
// light.
float linearFromSrgb(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// ----- stripes -----

StripePalette::~StripePalette() {
  if (texture_) glDeleteTextures(1, &texture_);
}

// The key doubles as the row's texels, four bytes a stripe: three stripes fill 12 of a row's 64
// bytes and the rest stays zero. Colours that round to the same bytes share a row. Rows are
// numbered as they come and not removed, so a returned number stays valid.
int StripePalette::row(const scene::Stripes& stripes) {
  std::string key;
  const std::size_t n = std::min<std::size_t>(stripes.colours.size(), kMaxStripes);
  for (std::size_t i = 0; i < n; ++i) {
    const platform::Colour& c = stripes.colours[i];
    for (float ch : {c.r, c.g, c.b, c.a}) key.push_back(static_cast<char>(byteOf(ch)));
  }
  auto it = rows_.find(key);
  if (it != rows_.end()) return it->second;
  const int r = int(rows_.size());
  rows_.emplace(key, r);
  const std::size_t needed = std::size_t(r + 1) * kMaxStripes * 4;
  if (texels_.size() < needed) texels_.resize(needed, 0);
  std::copy(key.begin(), key.end(), texels_.begin() + std::ptrdiff_t(std::size_t(r) * kMaxStripes * 4));
  return r;
}

void StripePalette::bind() {
  const int rows = int(rows_.size());
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  if (rows > capacity_) {  // grows in steps, keeping what was uploaded
    // The whole texture is specified again from texels_, which must first cover the full capacity
    // because GL reads that many rows. Going from 32 rows to 33 makes the capacity 64.
    capacity_ = std::max({rows, 2 * capacity_, 32});
    texels_.resize(std::size_t(capacity_) * kMaxStripes * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, kMaxStripes, capacity_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels_.data());
    uploadedRows_ = rows;
  } else if (rows > uploadedRows_) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, uploadedRows_, kMaxStripes, rows - uploadedRows_, GL_RGBA, GL_UNSIGNED_BYTE,
                    texels_.data() + std::size_t(uploadedRows_) * kMaxStripes * 4);
    uploadedRows_ = rows;
  }
}

// ----- images -----

ImageLibrary::ImageLibrary(std::filesystem::path dir, ErrorSink errors, std::filesystem::path pictures)
    : dir_(std::move(dir)), errors_(std::move(errors)), pictures_(std::move(pictures)) {}

ImageLibrary::~ImageLibrary() {
  for (auto& [name, t] : textures_)
    if (t) glDeleteTextures(1, &t);
}

GLuint ImageLibrary::texture(const std::string& name) {
  auto it = textures_.find(name);
  if (it == textures_.end()) it = textures_.emplace(name, load(name)).first;
  return it->second;
}

GLuint ImageLibrary::load(const std::string& name) {
  auto fail = [&](const std::string& why) {
    if (errors_) errors_("image '" + name + "': " + why);
    return GLuint(0);
  };
  if (!plainName(name)) return fail("an image name is a file name in the images folder, without a path");
  // "flag" and "flag.png" lead to the same file but are cached as two names, each with its own
  // texture.
  const std::string fileName = name.ends_with(".png") ? name : name + ".png";
  std::filesystem::path file = dir_ / fileName;
  std::error_code ec;
  // dir_ wins when both folders have the file. The error_code form of exists does not throw; a
  // failed look-up counts as absent.
  if (!pictures_.empty() && !std::filesystem::exists(file, ec)) file = pictures_ / fileName;
  std::string why;
  const std::optional<std::string> bytes = readDataFile(file, why);
  if (!bytes) return fail("cannot read " + file.string() + " (" + why + ")");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes->data());
  const int size = static_cast<int>(bytes->size());  // at most kMaxDataFileBytes
  int w = 0, h = 0, channels = 0;
  // Both limits are needed: a side limit of 16384 alone would admit sixteen times
  // kMostImagePixels. The product is taken in 64 bits because 65536 x 65536 overflows an int. If
  // the header cannot be read, the check is passed over and the decoder reports the failure.
  GLint most = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &most);
  // Checked before decoding: a small file of one colour can stand for gigabytes of pixels.
  if (stbi_info_from_memory(data, size, &w, &h, &channels) &&
      (w > most || h > most || std::int64_t{w} * h > kMostImagePixels))
    return fail(file.string() + " is " + std::to_string(w) + "x" + std::to_string(h) + " pixels, more than " +
                std::to_string(most) + " a side or " + std::to_string(kMostImagePixels) + " in all");
  unsigned char* pixels = stbi_load_from_memory(data, size, &w, &h, &channels, 4);
  if (!pixels) return fail("cannot read " + file.string() + " (" + stbi_failure_reason() + ")");
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // With an sRGB format, sampling returns colours in linear light; alpha is taken as it is.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  stbi_image_free(pixels);
  mipmapRepeating();
  return t;
}

// Call it after uploading the image, since the mipmaps are made from the base level. The minifying
// filter reads them, and without them the texture would be incomplete.
void mipmapRepeating() {
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

}  // namespace engine::render
